// The chart player: its timeline, laying out, lane keys and completion.
#include <gtest/gtest.h>

#include "core/game_start.h"
#include "level/level_support.h"
#include "level/obj_gg.h"
#include "level/obj_pause_buttons.h"

namespace {

using zvtest::Level;

// The own timers run out on the step in which they reach 0, give or take the
// last digits that 2,250 sums of 1/15 leave over.
TEST(ChartPlayer, TimelineAtEachRate) {
    // The waits are 1 time unit to the first entry and 150 to the music, and each ends one step
    // later than the plain division. At 60 steps a second a step is one unit, giving 2 and 151; at
    // 900 it is 1/15 unit, giving 15 + 1 and 2250 + 1.
    struct Case {
        double rate;
        int first_entry_step, music_step;
    };
    for (const Case c : {Case{60, 2, 151}, Case{900, 16, 2251}}) {
        Level lv;
        lv.h.game().set_rate(c.rate);
        lv.h.step(c.first_entry_step - 1);
        EXPECT_EQ(lv.player()->fpn, 0) << c.rate;
        lv.h.step();
        EXPECT_EQ(lv.player()->fpn, 1) << c.rate << ": the first entry's step";
        // Two checks' worth of steps have already run, so this stops one step short of the music:
        // at rate 60, 1 + 1 + 148 = 150.
        lv.h.step(c.music_step - c.first_entry_step - 1);
        EXPECT_FALSE(lv.playing()) << c.rate << ": the step before the music";
        lv.h.step();
        EXPECT_TRUE(lv.playing()) << c.rate << ": the music's step";
        EXPECT_EQ(lv.sounds_started("mus_3"), 1);
    }
}

TEST(ChartPlayer, LaysOutOneEntryPerStepAndStopsAtTheMarker) {
    Level lv;
    auto& p = *lv.player();
    // Drops the level's own chart before any step has laid out an entry, so the tables below are
    // all the player sees.
    p.Alarm_ = {};
    p.Nota_ = {};
    // Entry 4 is the closing marker. Entries 5 and 6 hold ordinary lane texts, which would make
    // notes if laying out ran on.
    const char* lanes[] = {"3.000000", "1", "4.000000", "6.000000", "2.000000"};
    for (std::size_t i = 1; i <= 5; ++i) {
        p.Alarm_[i] = std::to_string(10 * i) + ".000000";
        p.Nota_[i] = lanes[i - 1];
    }
    p.Nota_[6] = "5.000000";
    lv.line().y = 3000;  // near enough that the notes stay active
    // One entry is laid out a step, so 40 steps are far more than six entries need.
    lv.h.step(40);
    // "1" is no lane text: only entries 1 and 3 make notes; nothing past the marker.
    EXPECT_EQ(p.fpn, 4);
    ASSERT_EQ(lv.count_notes(), 2);
    std::vector<std::pair<double, rt::Color>> seen;
    lv.h.game().each<zv::obj_nota>([&](zv::obj_nota& n) { seen.push_back({n.y, n.tint}); });
    // A note's height is 20 px for each unit of its time, plus 3300: 3500 for time 10 and 3900 for
    // time 30. The tint comes from the lane text.
    EXPECT_EQ(seen[0], std::make_pair(20.0 * 10 + 3300, rt::Color{65535}));
    EXPECT_EQ(seen[1], std::make_pair(20.0 * 30 + 3300, rt::Color{16711680}));
    lv.h.step(40);
    EXPECT_EQ(p.fpn, 4) << "laying out ended at the marker";
}

TEST(ChartPlayer, EasyNotesKeepTheLaneTintButTakeAnEasyLane) {
    Level lv("EASY");
    auto& p = *lv.player();
    p.Alarm_ = {};
    p.Nota_ = {};
    for (std::size_t i = 1; i <= 30; ++i)
        p.Alarm_[i] = std::to_string(i) + ".000000", p.Nota_[i] = "4.000000";
    p.Nota_[31] = "6.000000";
    lv.line().y = 3000;
    lv.h.step(40);
    // Every entry has the same lane text, so several x positions can come only from the easy lanes
    // being chosen apart from it. The set drops repeats, and thirty notes give all three lanes
    // room to turn up.
    std::set<double> xs;
    lv.h.game().each<zv::obj_nota>([&](zv::obj_nota& n) {
        EXPECT_EQ(n.tint, 16711680);
        EXPECT_DOUBLE_EQ(n.xscale, 1.33);
        xs.insert(n.x);
    });
    EXPECT_EQ(xs, (std::set<double>{120, 360, 600}));
}

TEST(ChartPlayer, LaneKeysPerDifficulty) {
    struct Case {
        const char* dificultad;
        int key;
        double x;  // -1: fires nothing
    };
    // From left to right the keys run L, K, J, S, A. With fewer lanes the leftmost keys drop out:
    // HARD has no L, and EASY has neither L nor K.
    const Case cases[] = {{"EASY", 'J', 120},   {"EASY", 'S', 360},   {"EASY", 'A', 600},
                          {"EASY", 'K', -1},    {"EASY", 'L', -1},    {"HARD", 'K', 90},
                          {"HARD", 'J', 270},   {"HARD", 'S', 450},   {"HARD", 'A', 630},
                          {"HARD", 'L', -1},    {"INSANE", 'L', 74},  {"INSANE", 'K', 218},
                          {"INSANE", 'J', 360}, {"INSANE", 'S', 504}, {"INSANE", 'A', 648}};
    for (const Case& c : cases) {
        Level lv(c.dificultad);
        // Lane keys do nothing until the fader has cleared, so without this the cases that expect
        // a shot would fail.
        lv.clear_fader();
        lv.h.key_down(c.key);
        lv.h.step();
        const auto* shot = lv.h.game().first<zv::obj_bala>();
        if (c.x < 0) {
            EXPECT_EQ(shot, nullptr) << c.dificultad << " " << char(c.key);
            continue;
        }
        ASSERT_NE(shot, nullptr) << c.dificultad << " " << char(c.key);
        EXPECT_EQ(shot->x, c.x);
        // Held down, the key fires no second shot.
        lv.h.step(3);
        EXPECT_EQ(lv.count_shots(), 1);
    }
}

TEST(ChartPlayer, TwoKeysInOneStepFireTwoShotsFromTheHitLine) {
    Level lv;
    lv.clear_fader();
    // Read before the step, because the line moves during it.
    const double line_y = lv.line().y;
    lv.h.key_down('J');
    lv.h.key_down('S');
    lv.h.step();
    std::vector<std::pair<double, double>> shots;
    lv.h.game().each<zv::obj_bala>([&](zv::obj_bala& b) {
        // The shot has already moved once in the step that fired it; taking its speed off again
        // gives the height it started from.
        shots.push_back({b.x, b.y - b.vspeed});
    });
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].first, 360);
    EXPECT_EQ(shots[1].first, 504);
    for (auto& s : shots) EXPECT_DOUBLE_EQ(s.second, line_y);
}

TEST(ChartPlayer, LaneKeysWaitForTheFaderToClear) {
    Level lv;
    // The fade takes 20 steps, so after 19 a little is left. A press in the 20th step is still
    // refused.
    lv.h.step(19);
    EXPECT_GT(zv::fader_alpha(), 0);
    lv.h.key_down('J');
    lv.h.step();
    EXPECT_EQ(lv.count_shots(), 0) << "the fader was still closing the gate";
    // A refused press is not kept for later. The key has to come up and go down again, since
    // holding it does not count as a new press.
    lv.h.key_up('J');
    lv.h.step();
    lv.h.key_down('J');
    lv.h.step();
    EXPECT_EQ(lv.count_shots(), 1);
}

// Completion at the end of the music, once, with the best score by game mode.
struct CompletionCase {
    double gamemodes;
    double best_before;
    double score;
    double best_after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << "mode " << c.gamemodes << ", best " << c.best_before << ", score " << c.score;
}

class Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(Completion, KeepsTheBestScoreOnlyInModeTwoAndSavesItOnLeaving) {
    const CompletionCase c = GetParam();
    // HARD and level 4 select pianorecord2[4], the entry followed through the rest of the test.
    Level lv("HARD", 4);
    auto& g = lv.h.state();
    g.menu_song = 12;
    g.gamemodes = c.gamemodes;
    g.pianorecord2[4] = c.best_before;
    lv.until_music();
    g.puntaje = c.score;
    lv.h.p.audio.stop_all();  // the song ends before the check starts at 200
    // The cap makes a level that never completes fail the next check instead of hanging.
    for (int i = 0; i < 2000 && lv.sounds_started("snd_gg") == 0; ++i) lv.h.step();
    EXPECT_EQ(lv.sounds_started("snd_gg"), 1);
    EXPECT_EQ(lv.h.game().first<zv::obj_negro>()->dark, 1);
    EXPECT_EQ(lv.h.game().first<zv::obj_gg>()->alpha, 1);
    EXPECT_FALSE(lv.h.game().exists<zv::obj_pause>());
    EXPECT_FALSE(lv.h.game().exists<zv::obj_pause_buttons>());
    EXPECT_EQ(g.pianorecord2[4], c.best_after);
    // The tables of the other two difficulties must stay at 0.
    EXPECT_EQ(g.pianorecord1[4] + g.pianorecord3[4], 0);
    // Not written until the overlay leaves the level.
    EXPECT_EQ(lv.h.read_save("data.ini").find("pianorecord2[4]"), std::string::npos);

    for (int i = 0; i < 200000 && lv.h.game().on_screen("Niveles"); ++i) lv.h.step();
    EXPECT_TRUE(lv.h.game().on_screen("rm_menu"));
    EXPECT_EQ(lv.sounds_started("snd_gg"), 1) << "a level completes once";
    EXPECT_EQ(lv.h.p.services.ad_shows, 1);
    rt::IniStore ini(lv.h.save_dir);
    ini.open("data.ini");
    // The default of -1 tells a key that was never written from a stored score.
    EXPECT_EQ(ini.read_real("Niveles", "global.pianorecord2[4]", -1), c.best_after);
}

// Mode 1 keeps its 700 although 9000 was scored. Mode 2 is tried with an equal, a better and a
// worse score.
INSTANTIATE_TEST_SUITE_P(Modes, Completion,
                         ::testing::Values(CompletionCase{1, 700, 9000, 700},
                                           CompletionCase{2, 9000, 9000, 9000},
                                           CompletionCase{2, 700, 9000, 9000},
                                           CompletionCase{2, 9500, 9000, 9500}),
                         [](const auto& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so the doubles are cut to whole numbers, as in
                             // "mode1_best700_score9000".
                             const CompletionCase& c = info.param;
                             return "mode" + std::to_string(static_cast<int>(c.gamemodes)) + "_best" +
                                    std::to_string(static_cast<int>(c.best_before)) + "_score" +
                                    std::to_string(static_cast<int>(c.score));
                         });

TEST(ChartPlayer, ALongStepStillRunsATimerOnce) {
    Level lv;
    // 300 units pass both the 1-unit and the 150-unit wait at once. The timers still act in the
    // following step, and one entry is laid out, with no catching up for the time skipped.
    lv.h.p.step_dt(5.0);  // 300 time units in one step
    EXPECT_FALSE(lv.playing());
    lv.h.step();
    EXPECT_TRUE(lv.playing());
    EXPECT_EQ(lv.player()->fpn, 1);
    lv.h.step(5);
    EXPECT_EQ(lv.sounds_started("mus_3"), 1);
}

TEST(ChartPlayer, CalibrationThatIsNoPositiveNumberStillPlaysForward) {
    // NaN fails every ordered comparison, so a test for "zero or less" would let it through. It is
    // not equal to itself either, hence the isnan at the end of the loop.
    for (double cal : {0.0, -60.0, std::nan("")}) {
        Level lv;
        lv.h.state().calibration = cal;
        const double y0 = lv.line().y;
        lv.h.step(900);  // a second at the default 60 units per second
        // One second is 60 units at 20 px each, or 1200 px, the same scale that places the notes.
        EXPECT_NEAR(lv.line().y, y0 + 1200, 1e-6) << cal;
        // Makes 2300 steps in all, past step 2251 where the music starts at this rate.
        lv.h.step(1400);  // past the 150 units before the music
        EXPECT_TRUE(lv.playing()) << cal;
        // What "data.ini" holds is kept; only the rate of play falls back.
        EXPECT_TRUE(std::isnan(cal) ? std::isnan(lv.h.state().calibration)
                                    : lv.h.state().calibration == cal);
    }
}

}  // namespace
