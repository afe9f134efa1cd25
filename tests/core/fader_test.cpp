// The screen fader, the press animation and the outlined text.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/obj_negro.h"
#include "core/press_animation.h"
#include "core/state.h"
#include "core/text_outline.h"
#include "support/harness.h"

namespace {

// Each test drives a harness by hand and compares object fields or recorded draw calls with
// expected values. The FaderScreen tests share one screen and one fader; they change the target in
// the global state, then step until the fader's alpha gets there. Button is animated by direct
// calls to press_step, so its frames are counted by calls and not by harness steps. Writer draws
// from its screen handler, so a step has to run before the renderer has anything to read.
struct Button : rt::Object<Button>, zv::PressAnimation {
    static constexpr const char* type_name = "PressButton";
};

struct Writer : rt::Object<Writer> {
    static constexpr const char* type_name = "OutlineWriter";
    void on_draw_screen() override {
        rt::game().draw().set_font("Down_Hill");
        rt::game().draw().set_color(16777215);
        zv::draw_text_outline(360, 800, "A#B", 3, 0, 15, 0.9, 0.9, 0);
    }
};

struct FaderScreen : ::testing::Test {
    zvtest::Harness h;
    zv::obj_negro* fader = nullptr;
    void SetUp() override {
        h.game().add_screen({.name = "fader_test",
                             .placements = {rt::place<zv::obj_negro>(0, 0)},
                             .setup = [] { zv::state().negrito = 0; }});
        h.enter("fader_test");
        fader = h.game().first<zv::obj_negro>();
    }
    // Steps before it compares, so a fader already on the target still returns 1. The cap of 400
    // is twice the slowest fade tested here (200 steps), and -1 means the target was never met.
    int steps_until(double target) {
        for (int n = 1; n <= 400; ++n) {
            h.step();
            if (zv::near(fader->alpha, target)) return n;
        }
        return -1;
    }
};

TEST_F(FaderScreen, OpensBlackAndClearsInTwentySteps) {
    EXPECT_EQ(fader->alpha, 1);
    EXPECT_EQ(fader->xscale, 30);
    EXPECT_FALSE(zv::fader_clear());
    // From 1 to 0 in 20 steps is 0.05 a step, which is why half way takes 10 in the next test.
    EXPECT_EQ(steps_until(0), 20);
    EXPECT_TRUE(zv::fader_clear());
}

TEST_F(FaderScreen, DimsToHalfInTenStepsFromEitherEndAndHolds) {
    zv::state().negrito = 0.5;
    EXPECT_EQ(steps_until(0.5), 10);  // from black
    // Thirty more steps would carry alpha well past 0.5 if it did not stop at the target.
    h.step(30);
    EXPECT_TRUE(zv::fader_half());
    zv::state().negrito = 0;
    steps_until(0);
    zv::state().negrito = 0.5;
    EXPECT_EQ(steps_until(0.5), 10);  // from clear
    h.step(5);
    EXPECT_TRUE(zv::fader_half());
}

TEST_F(FaderScreen, PassesHalfForOneStepOnAFullFade) {
    int half_steps = 0;
    for (int i = 0; i < 20; ++i) {
        h.step();
        // The bool adds 0 or 1. Alpha meets 0.5 on step 10; its neighbours 0.55 and 0.45 must not
        // count as half.
        half_steps += zv::fader_half();
    }
    EXPECT_EQ(half_steps, 1);
}

TEST_F(FaderScreen, DarkRisesSlowlyWhateverTheTarget) {
    steps_until(0);
    // With dark set, the target of 0 is ignored and alpha climbs 1/200 = 0.005 a step, ten times
    // slower than a normal fade.
    fader->dark = 1;
    zv::state().negrito = 0;
    EXPECT_EQ(steps_until(1), 200);
    h.step(10);
    EXPECT_EQ(fader->alpha, 1);
}

TEST(PressAnimation, HeldThenReleasedFollowsTheScaleSequence) {
    zvtest::Harness h;
    h.game().add_screen({.name = "t"});
    h.enter("t");
    auto& b = h.game().create<Button>(0, 0);
    b.xscale = 0.85;
    auto run = [&](int n) {
        std::vector<double> seq;
        for (int i = 0; i < n; ++i) {
            b.press_step(b);
            // Rounding to two decimals removes the error that repeated 0.02 sums build up, so the
            // sequences can be compared with ==.
            seq.push_back(std::round(b.xscale * 100) / 100);
        }
        return seq;
    };
    b.press_held();
    b.press_held();  // a press starts the animation once
    // From 0.85 the scale climbs by 0.02 to 1.03, falls to 0.95, climbs back to 1.01 and stays
    // there while held.
    const std::vector<double> held = {0.87, 0.89, 0.91, 0.93, 0.95, 0.97, 0.99, 1.01,
                                      1.03, 1.01, 0.99, 0.97, 0.95, 0.97, 0.99, 1.01,
                                      1.01, 1.01};
    EXPECT_EQ(run(18), held);
    b.press_release();
    const std::vector<double> released = {1.03, 1.03, 1.01, 0.99};
    EXPECT_EQ(run(4), released);
    // Seven more strides lead from 0.99 to 0.85; the spare calls show that it rests there.
    run(20);
    EXPECT_NEAR(b.xscale, 0.85, 1e-9);
    EXPECT_EQ(b.yscale, b.xscale);

    // A cover made at scale 1 rests at 0.84, peaks at 1.04 and holds at 1.00.
    b.xscale = 1;
    // Sets the animation's state by hand for a scale of 1. Strides of 0.02 from 1.00 land on 0.86
    // and then 0.84, stepping over 0.85, so the resting scale differs from the first half's.
    b.paso = 0, b.ahora = 1;
    run(20);
    EXPECT_NEAR(b.xscale, 0.84, 1e-9);
    b.press_held();
    auto seq = run(25);
    EXPECT_DOUBLE_EQ(*std::max_element(seq.begin(), seq.end()), 1.04);
    EXPECT_DOUBLE_EQ(seq.back(), 1.00);
    b.press_leave();
    EXPECT_EQ(b.paso, 4);
    EXPECT_EQ(b.ahora, 1);
}

TEST(TextOutline, DrawsCopiesAroundThePointThenTheText) {
    zvtest::Harness h;
    h.game().add_screen({.name = "t"});
    h.enter("t");
    h.game().create<Writer>(0, 0);
    h.step();
    const auto texts = h.p.renderer.last_frame(rt::DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 16u);
    for (int k = 0; k < 15; ++k) {
        // Fifteen copies 24 degrees apart make a full circle, starting at 45. The sine is
        // subtracted from y because screen y grows downwards.
        const double a = (45 + k * 24) * std::numbers::pi / 180;
        EXPECT_NEAR(texts[k].x, 360 + 3 * std::cos(a), 1e-9);
        EXPECT_NEAR(texts[k].y, 800 - 3 * std::sin(a), 1e-9);
        EXPECT_EQ(texts[k].color, 0);
        EXPECT_EQ(texts[k].text, "A#B");
    }
    EXPECT_EQ(texts[15].x, 360);
    EXPECT_EQ(texts[15].color, 16777215);
    EXPECT_EQ(h.game().draw().color(), 16777215);  // the colour is left as found
    EXPECT_LT(texts[0].y, 800);                     // first copy up and to the right
    EXPECT_GT(texts[0].x, 360);
}

}  // namespace
