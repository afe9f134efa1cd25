// The level screen's layout by difficulty, and the hit line's displays.
#include <gtest/gtest.h>

#include "level/level_support.h"
#include "level/niveles.h"
#include "level/obj_divisor.h"
#include "level/obj_vida.h"

namespace {

using zvtest::Level;

// The dividers cut the 720 pixels of width into equal lanes: 240 wide for three, 180 for four and
// 144 for five. A touch acts as the key of the lane it falls in, so 250 is 'S' on "EASY".
TEST(LevelScreen, TouchRegionsAndDividersByDifficulty) {
    struct Case {
        const char* dificultad;
        std::vector<std::pair<double, int>> touches;  // screen x, key it acts as (0: none)
        std::vector<double> dividers;
    };
    const Case cases[] = {
        {"EASY", {{10, 'A'}, {250, 'S'}, {700, 'J'}, {719, 'J'}}, {240, 480}},
        {"HARD", {{10, 'A'}, {200, 'S'}, {400, 'J'}, {700, 'K'}}, {180, 360, 540}},
        {"INSANE",
         {{10, 'A'}, {150, 'S'}, {300, 'J'}, {440, 'K'}, {700, 'L'}},
         {144, 288, 432, 576}},
    };
    for (const Case& c : cases) {
        Level lv(c.dificultad);
        lv.h.step();  // the regions register in their first step
        auto& in = lv.h.game().input();
        long finger = 1;
        for (auto [sx, code] : c.touches) {
            in.finger_down(finger, sx, 1500);
            lv.h.step();
            // All five keys are checked, so a touch that also pressed a neighbour's key would
            // fail.
            for (int k : {'A', 'S', 'J', 'K', 'L'})
                EXPECT_EQ(in.pressed(k), k == code)
                    << c.dificultad << " x " << sx << " " << char(k);
            // The release gets a step of its own, and the next touch a new finger number, so no
            // key is still held when the next x is tried.
            in.finger_up(finger++);
            lv.h.step();
        }
        std::vector<double> xs;
        lv.h.game().each<zv::obj_divisor>([&](zv::obj_divisor& d) { xs.push_back(d.x); });
        EXPECT_EQ(xs, c.dividers) << c.dificultad;
    }
}

// Region bounds are half-open: a touch on the boundary between two strips
// belongs to the strip on its right, never to both.
TEST(LevelScreen, EveryPointOfTheWidthActsAsOneKeyAtMost) {
    // The points are the dividers' own positions. On "EASY" 240 must press 'S' and leave 'A'
    // alone, which would fail if both strips counted their shared edge.
    struct Case {
        const char* dificultad;
        std::vector<std::pair<double, int>> boundaries;  // screen x, the key it acts as
    };
    const Case cases[] = {
        {"EASY", {{240, 'S'}, {480, 'J'}}},
        {"HARD", {{180, 'S'}, {360, 'J'}, {540, 'K'}}},
        {"INSANE", {{144, 'S'}, {288, 'J'}, {432, 'K'}, {576, 'L'}}},
    };
    for (const Case& c : cases) {
        Level lv(c.dificultad);
        lv.h.step();
        auto& in = lv.h.game().input();
        long finger = 1;
        for (auto [sx, code] : c.boundaries) {
            in.finger_down(finger, sx, 1000);
            lv.h.step();
            for (int k : {'A', 'S', 'J', 'K', 'L'})
                EXPECT_EQ(in.pressed(k), k == code)
                    << c.dificultad << " x " << sx << " " << char(k);
            in.finger_up(finger++);
            lv.h.step();
        }
    }
}

// A tap on the pause icon pauses and fires nothing: no shot flies on through
// the pause to cost life and show a miss.
TEST(LevelScreen, TappingThePauseIconFiresNoShot) {
    for (const char* dificultad : {"EASY", "HARD", "INSANE"}) {
        Level lv(dificultad);
        lv.until_music();
        lv.h.step(20);
        auto& in = lv.h.game().input();
        // A real tap arrives both as a finger and as the primary pointer. The finger alone could
        // fire the lane under x 670, while the pointer is what clicks the icon, so both are sent.
        in.finger_down(1, 670, 50);
        in.pointer_down(rt::PointerButton::Primary, 670, 50);
        lv.h.step();
        EXPECT_EQ(lv.count_shots(), 0) << dificultad;
        in.finger_up(1);
        in.pointer_up(rt::PointerButton::Primary, 670, 50);
        // Long enough for the pause to take hold and for a stray shot, had there been one, to show
        // its cost in life and its flash.
        lv.h.step(300);
        EXPECT_EQ(lv.h.state().negrito, 0.5) << dificultad << ": paused";
        EXPECT_EQ(lv.h.state().vida, 100) << dificultad;
        EXPECT_EQ(lv.h.game().count_active(rt::type_id<zv::obj_sms>()), 0u) << dificultad;
    }
}

// Nothing is stepped here, so these are the values left by entering the screen, before any object
// has had a step to change them.
TEST(LevelScreen, EveryAttemptStartsFresh) {
    Level lv;
    auto& g = lv.h.state();
    EXPECT_EQ(g.puntaje, 0);
    EXPECT_EQ(g.vida, 100);
    EXPECT_EQ(g.negrito, 0);
    EXPECT_EQ(lv.h.game().rate(), 900);
    EXPECT_EQ(zv::fader_alpha(), 1) << "the level opens black";
    EXPECT_EQ(lv.line().y, zv::kHitLineStartY);
}

// Half a turn mirrors both axes: world x 648 appears at 720 - 648 = 72, and larger world y lies
// higher up, so notes ahead of the line come down from above.
TEST(LevelScreen, TheViewIsTurnedWithTheHitLineOnTheBottomEdge) {
    Level lv;
    lv.h.step(30);
    const auto& v = lv.h.game().view(0);
    EXPECT_EQ(v.angle, 180);
    double sx, sy;
    v.to_screen(648, lv.line().y, sx, sy);
    EXPECT_NEAR(sx, 72, 1e-9) << "lane 1 on the left";
    EXPECT_NEAR(sy, 1600, 2) << "within one step's advance";
}

// On the screen layer the hit line's picture lies wholly on the screen, above
// the score's band, which covers the lanes' ends so the digits stand clear.
TEST(HitLine, LineScoreAndLanesKeepClearOfEachOther) {
    Level lv;
    lv.h.step(30);
    // The starting values mean not found. A band that was never drawn leaves 1e9, which cannot lie
    // above the digits, so the band check fails.
    double line_y = -1, score_y = -1, band_top = 1e9;
    for (const auto& d : lv.h.p.renderer.last_frame()) {
        if (d.kind == rt::DrawCall::Kind::Sprite && d.name == "spr_linea" && d.target == 0)
            line_y = d.y;
        if (d.kind == rt::DrawCall::Kind::Text && d.text == "0000000000") score_y = d.y;
        // Takes a black rectangle of the full width that reaches the bottom edge and is at least
        // half opaque. If several match, the highest top counts.
        if (d.kind == rt::DrawCall::Kind::Rect && d.x == 0 && d.x2 == 720 && d.y2 == 1600 &&
            d.alpha >= 0.5 && d.color == rt::kBlack)
            band_top = std::min(band_top, d.y);
    }
    // The line's picture is 40 high and drawn at 1.2, so it reaches 24 to either side of its y.
    const double line_half = 40 * 1.2 / 2, digit_half = 32;
    // The band has to begin between the line's lower edge and the digits' top: higher would cover
    // the line, lower would leave lanes showing behind the score.
    const bool band = band_top <= score_y - digit_half && band_top >= line_y + line_half;
    // Needed because a line that was not found, at -1, would pass the comparisons below.
    ASSERT_GT(line_y, 0);
    ASSERT_GT(score_y, 0);
    EXPECT_LE(line_y + line_half, 1600) << "the line's picture on the screen";
    EXPECT_LT(line_y + line_half, score_y - digit_half) << "the line above the score";
    EXPECT_TRUE(band) << "a band under the score that hides the lanes";
}

// Shorter scores are filled with zeros on the left and longer ones are not cut. Fractions are
// rounded, not dropped: 1499.6 shows as 1500.
TEST(HitLine, ScoreHasTenDigitsUnlessLonger) {
    const std::pair<double, const char*> cases[] = {{0, "0000000000"},
                                                    {1500, "0000001500"},
                                                    {1234567890, "1234567890"},
                                                    {12345678901, "12345678901"},
                                                    {1499.6, "0000001500"}};
    for (auto [score, text] : cases) EXPECT_EQ(zv::score_text(score), text);
}

// The expected width is 720 * 489 / 490 = 718.53, so at 489 the bar is one entry short of the full
// width.
TEST(HitLine, ProgressBarScaleIsTheEntryCount) {
    Level lv;
    lv.h.state().progree = 489;
    lv.h.step();
    EXPECT_NEAR(lv.line().drawn_bar_width, 718.53, 0.01);
    bool bar = false;
    for (const auto& r : lv.h.p.renderer.last_frame(rt::DrawCall::Kind::Rect))
        bar = bar || (r.color == 65280 && r.y == 1520 && std::fabs(r.x2 - 718.53) < 0.01);
    EXPECT_TRUE(bar);
}

// Alt stays down through the press and the release of C, and the value is still 1 afterwards, so
// one press does not switch it on and off again.
TEST(HitLine, AltCTogglesAutoplayOnceOnTheLevel) {
    Level lv;
    auto& in = lv.h.game().input();
    in.key_down('C');
    lv.h.step();
    in.key_up('C');
    lv.h.step();
    EXPECT_EQ(lv.h.state().hack, 0) << "C without Alt";
    in.key_down(rt::key::Alt);
    in.key_down('C');
    lv.h.step();
    in.key_up('C');
    lv.h.step();
    EXPECT_EQ(lv.h.state().hack, 1);
}

// The pause between beats fits a quarter of the life: 100 gives 25 steps and 4 gives 1. At 0 the
// timer is left idle and the heart stops.
TEST(LifeBar, BeatsByLifeAndCapsIt) {
    struct Case {
        double life;
        int steps_between;  // 0: no beat
    };
    for (Case c : {Case{100, 25}, Case{4, 1}, Case{0, 0}}) {
        Level lv;
        lv.clear_fader();
        auto& heart = *lv.h.game().first<zv::obj_vida>();
        lv.h.state().vida = c.life;
        // Makes the beat due in the next step, where its handler sets the timer again, and that
        // new value is what is read.
        heart.alarm[0] = 1;
        lv.h.step();
        EXPECT_EQ(heart.alarm[0], c.steps_between ? c.steps_between : rt::Instance::kTimerIdle)
            << c.life;
    }
    Level lv;
    // Above the cap on purpose: one step of the life bar brings 180 down to 100.
    lv.h.state().vida = 180;
    lv.h.step();
    EXPECT_EQ(lv.h.state().vida, 100);
}

}  // namespace
