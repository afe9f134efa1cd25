// The title screen: the tap, the black fade, the gain and the texts' swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "menu_support.h"
#include "screens/obj_logo.h"

namespace {

using zv::obj_logo;

// Steps the title screen and reads back the logos, the shared zv::state().volumen and the draw
// calls. obj_logo plays every part of the screen examined here, told apart by depth: the jittering
// logo, its reflection, the tap prompt and the black fade. Every living logo raises the gain a
// little at each step, so the fade, being one more logo, also changes how fast the gain climbs.
// SetUp starts the game, so each test begins on the title before its first step.
struct Title : ::testing::Test {
    zvtest::Harness h;
    void SetUp() override { h.start(); }

    int black_fades() {
        int n = 0;
        h.game().each<obj_logo>([&](obj_logo& l) { n += l.depth == obj_logo::kBlackFade; });
        return n;
    }
    // Gives null when no logo has that depth, and the last one visited when several do; tests of
    // duplicates need black_fades() instead.
    obj_logo* role(int depth) {
        obj_logo* found = nullptr;
        h.game().each<obj_logo>([&](obj_logo& l) {
            if (l.depth == depth) found = &l;
        });
        return found;
    }
    // Opacity at which "Zorvane by Hollowfen" was drawn in the last frame.
    double title_text_alpha() {
        for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Text))
            if (c.text == "Zorvane by Hollowfen" && c.color == rt::kWhite) return c.alpha;
        // No opacity is negative, so -1 sets a text that was not drawn apart from one drawn at
        // opacity 0, as on the first frame.
        return -1;
    }
};

TEST_F(Title, StartsOnTheTitleAt60StepsWithTheGainRisingFromSilence) {
    EXPECT_TRUE(h.game().on_screen("rm_valores"));
    EXPECT_EQ(h.game().rate(), 60);
    EXPECT_EQ(h.p.audio.master_gain(), 0);
    h.step(10);
    // Three logos each add 0.005 per step.
    EXPECT_NEAR(zv::state().volumen, 0.15, 1e-9);
    EXPECT_NEAR(h.p.audio.master_gain(), 0.15, 1e-9);
    // At 0.015 a step the gain reaches 1 on the 67th step, so at the 110th this shows that it
    // stops there.
    h.step(100);
    EXPECT_NEAR(zv::state().volumen, 1, 1e-6);
}

TEST_F(Title, SeveralTapsMakeOneFadeAndTheNextScreenOpensAfterFiftySteps) {
    h.step(5);
    auto& in = h.game().input();
    // A pointer release and an Enter release in the same step, then more.
    in.pointer_down(rt::PointerButton::Primary, 100, 100);
    in.pointer_up(rt::PointerButton::Primary, 100, 100);
    h.key_down(rt::key::Enter);
    h.key_up(rt::key::Enter);
    h.step();
    EXPECT_EQ(black_fades(), 1);
    for (int i = 0; i < 3; ++i) menutest::tap(h, 600, 1500);
    h.key_down(rt::key::Enter);
    h.key_up(rt::key::Enter);
    h.step();
    EXPECT_EQ(black_fades(), 1);
    ASSERT_NE(role(obj_logo::kTapDone), nullptr);
    EXPECT_EQ(role(obj_logo::kTapWaiting), nullptr);

    // The fade rose in the tap's step and four more; black on its 50th step,
    // the change of screen on its 51st.
    h.step(45);
    EXPECT_TRUE(h.game().on_screen("rm_valores"));
    h.step();
    EXPECT_TRUE(h.game().on_screen("rm_Albunes"));
}

TEST_F(Title, AfterTheTapTheGainFallsToSilenceAndRisesByTwoHundredthsPerStep) {
    h.step(30);
    // Thirty steps give 30 * 0.015 = 0.45; the gain has to be well up for its drop to show.
    ASSERT_GT(zv::state().volumen, 0.4);
    menutest::tap(h, 360, 800);
    // The fade's create handler zeroed it; four logos then raised it once.
    std::vector<double> gains{zv::state().volumen};
    // Forty-nine more steps bring the fade to its 50th: 50 * 0.02 = 1, so the gain is full on the
    // step the screen turns black. The loop stops early if the screen changes, since the later
    // checks need the fade alive.
    for (int i = 0; i < 49 && h.game().on_screen("rm_valores"); ++i) {
        h.step();
        gains.push_back(zv::state().volumen);
    }
    EXPECT_NEAR(gains.front(), 0.02, 1e-9);
    for (std::size_t i = 1; i < gains.size(); ++i) EXPECT_NEAR(gains[i] - gains[i - 1], 0.02, 1e-9);
    EXPECT_NEAR(gains.back(), 1, 1e-6);
    obj_logo* fade = role(obj_logo::kBlackFade);
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(fade->Instance::alpha, 1, 1e-6);
    EXPECT_EQ(fade->sprite, h.game().sprite("spr_negro"));
    EXPECT_EQ(fade->xscale, 20);
}

TEST_F(Title, TextsFadeInOverAHundredFramesThenSwingBetweenHalfAndFull) {
    std::vector<double> drawn;
    for (int i = 0; i < 400; ++i) {
        h.step();
        drawn.push_back(title_text_alpha());
    }
    EXPECT_EQ(drawn[0], 0);
    EXPECT_LT(drawn[99], 1);
    EXPECT_EQ(drawn[100], 1);  // frame 101
    EXPECT_EQ(drawn[101], 1);
    EXPECT_NEAR(drawn[102], 0.99, 1e-12);
    // Half for one frame, full again for two: 102 frames from full to full.
    EXPECT_EQ(drawn[151], 0.5);
    EXPECT_GT(drawn[150], 0.5);
    EXPECT_GT(drawn[152], 0.5);
    EXPECT_EQ(drawn[201], 1);
    EXPECT_EQ(drawn[202], 1);
    EXPECT_EQ(drawn[151 + 101], 0.5);
    int halves = 0;
    // Starts past the fade-in, whose values may lie below a half. Lows fall at indexes 151, 252
    // and 353; the next, 454, is beyond the 400 frames.
    for (std::size_t i = 101; i < drawn.size(); ++i) {
        EXPECT_GE(drawn[i], 0.5);
        halves += drawn[i] == 0.5;
    }
    EXPECT_EQ(halves, 3);
}

TEST_F(Title, TextsAreDrawnCentredInTheFontAfterTheShaderIsReset) {
    h.step(120);
    const auto& frame = h.p.renderer.last_frame();
    int reset_at = -1, title_at = -1, tap_at = -1;
    for (int i = 0; i < static_cast<int>(frame.size()); ++i) {
        const auto& c = frame[i];
        if (c.kind == rt::DrawCall::Kind::ShaderReset) reset_at = i;
        if (c.kind == rt::DrawCall::Kind::Text && c.color == rt::kWhite) {
            EXPECT_EQ(c.name, "Down_Hill");
            if (c.text == "Zorvane by Hollowfen") {
                title_at = i;
                EXPECT_EQ(c.x, 360);
                EXPECT_EQ(c.y, 70);
                EXPECT_EQ(c.halign, rt::HAlign::Center);
                EXPECT_EQ(c.valign, rt::VAlign::Middle);
            }
            if (c.text == "Tap the Screen to Start") tap_at = i;
        }
    }
    // Without a reset the index stays at -1 and the two comparisons below could pass, so its
    // presence is required first. It holds the frame's last reset.
    ASSERT_GE(reset_at, 0);
    EXPECT_GT(title_at, reset_at);
    EXPECT_GT(tap_at, reset_at);
}

TEST_F(Title, OnlyTheJitteringLogoChangesSizeAndTheReflectionFollowsUpsideDown) {
    obj_logo* logo = role(obj_logo::kJitter);
    obj_logo* reflection = role(obj_logo::kReflection);
    obj_logo* tap = role(obj_logo::kTapWaiting);
    ASSERT_TRUE(logo && reflection && tap);
    const std::vector<double> allowed{1.83, 1.81, 1.82, 1.8, 1.79, 1.78, 1.77};
    for (int i = 0; i < 60; ++i) {
        h.step();
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), logo->xscale), allowed.end());
        EXPECT_EQ(logo->yscale, logo->xscale);
        EXPECT_EQ(reflection->xscale, logo->xscale);
        // Turned over and half as tall: a logo at 1.8 gives a reflection at -0.9.
        EXPECT_EQ(reflection->yscale, -0.5 * logo->yscale);
        EXPECT_EQ(tap->xscale, 1);
    }
}

}  // namespace
