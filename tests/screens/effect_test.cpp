// The brightness and contrast effect: one surface at a time, the shader's
// inputs, and only the view's turn on the level screen.
#include <gtest/gtest.h>

#include "menu_support.h"
#include "screens/obj_controller_brightness_contrast.h"

namespace {

using zv::obj_controller_brightness_contrast;

// Returns the values of the first uniform with this name in the last frame, or an empty vector if
// it was not set. Callers use at(0), which throws on an empty vector, so a missing uniform fails
// the test instead of reading past the end.
std::vector<float> uniform(const rt::RecordingRenderer& r, const std::string& name) {
    for (const auto& c : r.last_frame(rt::DrawCall::Kind::Uniform))
        if (c.name == name) return c.values;
    return {};
}

TEST(BrightnessContrast, KeepsExactlyOneSurfaceThroughRenewalsLossAndLeaving) {
    zvtest::Harness h;
    h.start();
    auto* fx = h.game().first<obj_controller_brightness_contrast>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(h.p.renderer.surface_count(), 1u);
    EXPECT_EQ(h.game().view(0).surface, fx->surf);
    const int first = fx->surf;
    // Each renewal has to free the surface it replaces. The count must still be 1 while the id
    // differs from the first one.
    h.step(95);  // three renewals
    EXPECT_EQ(h.p.renderer.surface_count(), 1u);
    EXPECT_NE(fx->surf, first);
    EXPECT_EQ(h.game().view(0).surface, fx->surf);

    // Stands for the graphics device losing its surfaces. The effect holds an id that no longer
    // exists and has a single step to notice, make a new surface and hand it to the view.
    h.p.renderer.discard_all_surfaces();
    h.step();
    EXPECT_EQ(h.p.renderer.surface_count(), 1u);
    EXPECT_TRUE(h.p.renderer.surface_exists(fx->surf));
    EXPECT_EQ(h.game().view(0).surface, fx->surf);
    // The world was drawn into the replacement, which then reached the screen.
    bool drawn = false;
    for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Surface))
        drawn |= c.frame == fx->surf && c.target == 0 && c.x == 0 && c.y == 0;
    EXPECT_TRUE(drawn);

    h.game().goto_screen("rm_Albunes");
    h.step();
    EXPECT_EQ(h.p.renderer.surface_count(), 0u);
}

TEST(BrightnessContrast, FeedsTheShaderAndCountsTimePerFrame) {
    zvtest::Harness h;
    h.start();
    h.step(50);
    // The time grows by 0.04 a step, so fifty steps give 2.0. The tolerance leaves room for float
    // rounding.
    EXPECT_NEAR(uniform(h.p.renderer, "time").at(0), 50 * 0.04, 1e-4);
    EXPECT_EQ(uniform(h.p.renderer, "resolution"), (std::vector<float>{720, 1600}));
    EXPECT_FLOAT_EQ(uniform(h.p.renderer, "brightness_amount").at(0), 0.02f);
    EXPECT_FLOAT_EQ(uniform(h.p.renderer, "contrast_amount").at(0), 0.8f);
    bool shader = false;
    for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Shader))
        shader |= c.name == "shd_bright_contrast";
    EXPECT_TRUE(shader);
}

TEST(BrightnessContrast, ResolutionIsReadOnceWhenCreated) {
    zvtest::Harness h;
    h.start();
    // Halves the view after the effect was created. The uniform must keep the 720 read at
    // creation.
    h.game().view(0).width = 360;
    h.step(3);
    EXPECT_EQ(uniform(h.p.renderer, "resolution"), (std::vector<float>{720, 1600}));
}

TEST(BrightnessContrast, OnTheLevelScreenOnlyTurnsBothViewsAndGoes) {
    zvtest::Harness h;
    h.enter("Niveles");
    // Counted beforehand because the level screen may have surfaces of its own; only the
    // difference matters.
    const std::size_t surfaces = h.p.renderer.surface_count();
    h.game().create<obj_controller_brightness_contrast>(0, 0);
    // No step runs after create, so the effect must turn the views and remove itself during its
    // own creation.
    EXPECT_FALSE(h.game().exists<obj_controller_brightness_contrast>());
    EXPECT_EQ(h.game().view(0).angle, 180);
    EXPECT_EQ(h.game().view(1).angle, 180);
    EXPECT_EQ(h.p.renderer.surface_count(), surfaces);
}

}  // namespace
