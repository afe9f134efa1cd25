// Notes, shots and judging: thresholds, life and the order of failure.
#include <gtest/gtest.h>

#include "level/level_support.h"
#include "level/obj_linea_2.h"
#include "level/obj_sms_2.h"

namespace {

using zvtest::Level;

// What one destroyed note produced. A frame of -1 stands for no flash at all, and points is the
// gain over the score before, not the total.
struct Judged {
    int frame;
    double points;
};

// Destroys a note `gap` pixels of box distance ahead of the hit line (or
// behind it when `behind`) and reads what was shown and scored.
Judged judge_at(Level& lv, double gap, bool behind = false) {
    const double before = lv.h.state().puntaje;
    // A note behind the line has its centre one pixel under the line's y, where gap plays no part.
    // Otherwise gap runs from box edge to box edge, because ahead() adds half the note's height to
    // the far edge of the line's box.
    zv::obj_nota& n = lv.note_at(360, behind ? lv.line().y - 1 : lv.ahead(gap));
    lv.h.game().destroy(n);
    const zv::obj_sms* sms = nullptr;
    // The pointer keeps the last flash visited and stays null when there is none, so a missing
    // flash fails the frame comparison instead of being dereferenced.
    lv.h.game().each<zv::obj_sms>([&](zv::obj_sms& s) { sms = &s; });
    return {sms ? sms->frame_index() : -1, lv.h.state().puntaje - before};
}

// The limits belong to the worse grade: 249.5 pixels still scores 1500 and 250 already scores
// 1200. The same holds at 500 and 750. From 750 on the score stays at 500, however early the hit,
// and a note behind the line scores nothing.
TEST(Judging, ThresholdsByBoxDistance) {
    struct Case {
        double gap;
        bool behind;
        int frame;
        double points;
    };
    const Case cases[] = {{0, false, 0, 1500},     {249.5, false, 0, 1500}, {250, false, 1, 1200},
                          {499.5, false, 1, 1200}, {500, false, 2, 800},    {749.5, false, 2, 800},
                          {750, false, 3, 500},    {1500, false, 3, 500},   {0, true, 4, 0}};
    for (const Case& c : cases) {
        // A new level for each case keeps the counts below at exactly one note and one flash.
        Level lv;
        lv.h.step();
        lv.line().y = 1000;  // whole numbers keep the gaps exact
        const Judged j = judge_at(lv, c.gap, c.behind);
        EXPECT_EQ(j.frame, c.frame) << c.gap << (c.behind ? " behind" : "");
        EXPECT_EQ(j.points, c.points) << c.gap;
        EXPECT_EQ(lv.h.state().progree, 1);
        EXPECT_EQ(lv.h.game().count_active(rt::type_id<zv::obj_sms_2>()), 1u) << "one flash";
    }
}

// A note and a shot on top of each other, near the hit line.
void hit_in_next_step(Level& lv, double gap) {
    zv::obj_nota& n = lv.note_at(360, lv.ahead(gap));
    // The shot is created on the note's own centre, so their boxes overlap. Nothing is decided
    // here: the caller has to step the game for the hit to happen.
    lv.h.game().create<zv::obj_bala>(360, n.y);
}

// Destroying a note with no life left fails the level first, which removes the hit line. A gap of
// 300 would otherwise earn 1200 points, but here it gives neither points nor a flash. The hit then
// still adds its 5 lives on "EASY".
TEST(Judging, FailComesBeforeTheHitsLifeAndStopsTheJudging) {
    Level lv("EASY");
    lv.clear_fader();
    auto& g = lv.h.state();
    // Set after the fader has cleared, since shots pass through notes until then.
    g.vida = 0;
    hit_in_next_step(lv, 300);
    lv.h.step();
    EXPECT_EQ(g.progree, 1);
    EXPECT_EQ(g.vida, 5) << "the hit's life comes after the failure";
    EXPECT_EQ(g.puntaje, 0);
    EXPECT_EQ(zv::hit_line(), nullptr);
    EXPECT_EQ(lv.player(), nullptr);
    EXPECT_EQ(lv.h.game().count_active(rt::type_id<zv::obj_sms>()), 0u);
    EXPECT_EQ(lv.h.game().count_active(rt::type_id<zv::obj_sms_2>()), 0u);
    EXPECT_EQ(lv.sounds_started("snd_fail"), 1) << "one copy: two in phase would clip";
    EXPECT_EQ(g.negrito, 0.5);
}

// The first note fails the level and its hit lifts the life from 0 to 5. The second therefore
// finds life left and does not fail, but has no line to be measured from: it shows frame 0, scores
// nothing and brings the life to 10.
TEST(Judging, AfterTheFailureANoteHitInTheSameStepFindsNoHitLine) {
    Level lv("EASY");
    lv.clear_fader();
    auto& g = lv.h.state();
    g.vida = 0;
    hit_in_next_step(lv, 300);  // fails, then life 5
    // A different lane, so that the two shots hit one note each.
    zv::obj_nota& second = lv.note_at(120, lv.ahead(300));
    lv.h.game().create<zv::obj_bala>(120, second.y);
    lv.h.step();
    EXPECT_EQ(g.progree, 2);
    EXPECT_EQ(g.puntaje, 0);
    EXPECT_EQ(g.vida, 10);
    const zv::obj_sms* sms = lv.h.game().first<zv::obj_sms>();
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->frame_index(), 0);
    EXPECT_EQ(lv.sounds_started("snd_fail"), 1) << "only the first note failed";
}

// On "INSANE" a miss costs 8, so 5 becomes -3 with no floor at zero. The failure check sees the
// life as it was before that cost, which is why this note is judged as a plain miss and the next
// one fails.
TEST(Judging, MissLineCostsLifeAfterJudgingAndTheNextNoteFails) {
    Level lv("INSANE");
    lv.h.step();
    auto& g = lv.h.state();
    g.vida = 5;
    const auto* miss = lv.h.game().first<zv::obj_linea_2>();
    lv.note_at(648, miss->y);
    lv.h.step();
    EXPECT_EQ(g.vida, -3);
    EXPECT_EQ(g.puntaje, 0);
    ASSERT_NE(lv.h.game().first<zv::obj_sms>(), nullptr);
    EXPECT_EQ(lv.h.game().first<zv::obj_sms>()->frame_index(), 4);
    EXPECT_NE(zv::hit_line(), nullptr) << "the level goes on";
    lv.note_at(74, lv.h.game().first<zv::obj_linea_2>()->y);
    lv.h.step();
    EXPECT_EQ(zv::hit_line(), nullptr) << "the next destroyed note fails the level";
}

// Unlike a hit, a miss gives no life back, so the second note also finds none left and runs the
// whole failure again.
TEST(Judging, FailTwiceInOneStepRepeatsEverything) {
    Level lv;
    lv.h.step();
    lv.h.state().vida = 0;
    // One y for both notes puts them on the miss line in the same step.
    const double miss_y = lv.h.game().first<zv::obj_linea_2>()->y;
    lv.note_at(648, miss_y);
    lv.note_at(74, miss_y);
    lv.h.step();
    EXPECT_EQ(lv.h.state().progree, 2);
    EXPECT_EQ(lv.sounds_started("snd_fail"), 2) << "stopped and started again, once each time";
}

// Five steps are too few to clear the fader, which takes 20. The overlapping note is not counted
// and the shot survives.
TEST(Judging, ShotsPassThroughNotesWhileTheFaderIsNotClear) {
    Level lv;
    lv.h.step(5);  // still opening
    hit_in_next_step(lv, 300);
    lv.h.step();
    EXPECT_EQ(lv.h.state().progree, 0);
    EXPECT_EQ(lv.count_shots(), 1);
}

TEST(Judging, AShotOverTwoNotesDestroysOne) {
    Level lv;
    lv.clear_fader();
    const double y = lv.ahead(300);
    lv.note_at(360, y);
    // Notes are 44 high, so two centres 10 apart both lie under the shot.
    lv.note_at(360, y + 10);
    lv.h.game().create<zv::obj_bala>(360, y);
    lv.h.step();
    EXPECT_EQ(lv.h.state().progree, 1);
    EXPECT_EQ(lv.h.state().vida, 101) << "one hit; the life bar caps it in its next step";
    lv.h.step();
    EXPECT_EQ(lv.h.state().vida, 100);
}

// From a starting life of 100 the stray shot costs 1, 4 or 8 by difficulty, and is gone after a
// single step.
TEST(Judging, AStrayShotCostsLifeAndShowsAMiss) {
    struct Case {
        const char* dificultad;
        double life;
    };
    for (Case c : {Case{"EASY", 99}, Case{"HARD", 96}, Case{"INSANE", 92}}) {
        Level lv(c.dificultad);
        lv.h.step();
        lv.h.game().create<zv::obj_bala>(360, lv.line().y + 1700);
        lv.h.step();
        EXPECT_EQ(lv.count_shots(), 0);
        EXPECT_EQ(lv.h.state().vida, c.life) << c.dificultad;
        EXPECT_EQ(lv.h.game().first<zv::obj_sms>()->frame_index(), 4);
    }
}

// With hack set to 1 the note needs no shot. The last check shows the fader still more than half
// black, a state in which a shot would not have hit.
TEST(Judging, AutoplayDestroysNotesTouchingTheHitLineWhateverTheFader) {
    Level lv;
    lv.h.state().hack = 1;
    lv.h.step();
    lv.note_at(360, lv.line().y + 30);
    lv.h.step();
    EXPECT_EQ(lv.h.state().puntaje, 1500);
    EXPECT_GT(zv::fader_alpha(), 0.5);
}

TEST(Judging, AfterAFailureNotesAndShotsFlyOnWithoutAHitLine) {
    Level lv;
    lv.h.step();
    lv.h.state().vida = 0;
    lv.note_at(360, lv.h.game().first<zv::obj_linea_2>()->y);
    lv.h.step();
    // Stops here if the level did not fail, because with a hit line present the rest would prove
    // nothing.
    ASSERT_EQ(zv::hit_line(), nullptr);
    zv::obj_nota& far = lv.note_at(360, 9000);
    lv.h.game().create<zv::obj_bala>(360, 5000);
    lv.h.step(50);
    EXPECT_TRUE(far.active()) << "nothing to measure against";
    EXPECT_EQ(lv.count_shots(), 1);
}

}  // namespace
