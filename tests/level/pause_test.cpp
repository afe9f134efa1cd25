// Pause, the pause menu, and the faults around pause, failure and completion.
#include <gtest/gtest.h>

#include "level/level_support.h"
#include "level/obj_gg.h"
#include "level/obj_linea_2.h"
#include "level/obj_pause_buttons.h"

namespace {

using zvtest::Level;

// A level with its music playing and the fader clear.
struct Playing : Level {
    // A pause request is ignored before the music plays and while the fader is not clear, so both
    // waits are needed before a test can pause.
    Playing() {
        until_music();
        h.step(20);
    }
    // Leaves the pause requested but not yet in force. Callers step once more before they look at
    // the paused state.
    void press_escape() {
        h.key_down(rt::key::Escape);
        h.step();
        h.key_up(rt::key::Escape);
        h.step();  // the release
    }
    // Half dim and no chart player also describe a failed level, so this tells a stopped level
    // from a running one, not a pause from a failure.
    bool paused() { return h.state().negrito == 0.5 && !h.game().exists<zv::obj_prueba_lvl>(); }
    // Clicks a pause-menu label once the dim has reached half.
    void choose(double screen_y) {
        // A click chooses by height: 500 resumes, 800 resets and 1100 goes back to the menu. The
        // two steps after it let the choice take effect.
        h.step(12);
        h.click(360, screen_y);
        h.step(2);
    }
};

// The four ways are Escape, Backspace, a click on the icon and the system pausing the app.
// Whichever is used, the request loads an advert at once, and the level stops in the step after
// it.
TEST(Pause, EscapeBackspaceAndTheButtonPauseOneStepLater) {
    for (int way = 0; way < 4; ++way) {
        Playing lv;
        // Taken before the request so that the check counts just the one load it causes.
        const int loads = lv.h.p.services.ad_loads;
        auto& in = lv.h.game().input();
        if (way == 0) lv.press_escape();
        if (way == 1)
            in.key_down(rt::key::Backspace), lv.h.step(), in.key_up(rt::key::Backspace),
                lv.h.step();
        if (way == 2) lv.h.click(670, 50), lv.h.step();
        if (way == 3) lv.h.p.services.set_os_paused(true), lv.h.step();
        EXPECT_EQ(lv.h.p.services.ad_loads, loads + 1) << way;
        EXPECT_FALSE(lv.paused()) << "one step later";
        lv.h.step();
        // The system's pause is lifted before the checks, so they show that the level stays paused
        // without it.
        lv.h.p.services.set_os_paused(false);
        EXPECT_TRUE(lv.paused()) << way;
        EXPECT_EQ(lv.line().inactive, 1);
        EXPECT_EQ(lv.line().vspeed, 0);
        // The song is paused, not stopped, which lets resuming carry on from the same place.
        EXPECT_TRUE(lv.h.p.audio.is_paused(*zv::song_music()));
        lv.h.game().each<zv::obj_pause_buttons>([](auto& b) { EXPECT_EQ(b.alpha, 1); });
    }
}

// Each half leaves one obstacle. In the first the fader has had 30 steps to clear but no music
// plays; in the second the music plays but a fade is under way. The advert count stands in for the
// request, since a request loads one.
TEST(Pause, NothingBeforeTheMusicOrWhileTheFaderIsNotClear) {
    Level lv;
    lv.h.step(30);
    lv.h.key_down(rt::key::Escape);
    lv.h.step();
    lv.h.key_up(rt::key::Escape);
    lv.h.step(3);
    EXPECT_EQ(lv.h.p.services.ad_loads, 0) << "no music yet";
    Level opening;
    opening.until_music();
    opening.h.state().negrito = 1;  // a fade under way
    opening.h.step(2);
    opening.h.key_down(rt::key::Escape);
    opening.h.step();
    opening.h.key_up(rt::key::Escape);
    opening.h.step(3);
    EXPECT_EQ(opening.h.p.services.ad_loads, 0);
}

// Paused in a gap with no note active, the level still goes on: the line
// moves again and brings the next notes into play.
TEST(Pause, ResumeAlwaysMovesTheLineAgain) {
    for (bool with_note : {true, false}) {
        Playing lv;
        // Without this the case with no note would not be sure to start from an empty level.
        ASSERT_EQ(lv.count_notes(), 0) << "level 1's first note is still far ahead";
        if (with_note) lv.note_at(360, lv.line().y + 600);
        lv.press_escape();
        lv.h.step();
        ASSERT_TRUE(lv.paused());
        const double y = lv.line().y;
        lv.choose(500);  // "RESUME"
        EXPECT_EQ(lv.h.state().negrito, 0);
        EXPECT_NE(lv.player(), nullptr);
        EXPECT_FALSE(lv.h.p.audio.is_paused(*zv::song_music()));
        lv.h.step(5);
        EXPECT_EQ(lv.line().inactive, 0) << with_note;
        EXPECT_GT(lv.line().y, y) << with_note;
        // At 900 steps a second this allows ten seconds for the chart player to bring in a note.
        for (int i = 0; i < 9000 && lv.count_notes() == 0; ++i) lv.h.step();
        EXPECT_GT(lv.count_notes(), 0) << with_note << ": notes come into play again";
    }
}

TEST(Pause, ResetSongRestartsTheLevelWithAFreshAttempt) {
    Playing lv;
    // Both values are moved away from their starting ones, 0 and 100, so that a reset can be seen.
    lv.h.state().puntaje = 4200;
    lv.h.state().vida = 40;
    lv.press_escape();
    lv.h.step();
    lv.choose(800);  // "RESET SONG"
    EXPECT_TRUE(lv.h.game().on_screen("Niveles"));
    // The count begins again when a screen is entered. Reaching the music and clearing the fader
    // took far more than five steps, so a low count proves a new start, not a resumed level.
    EXPECT_LT(lv.h.game().step_count(), 5);
    EXPECT_EQ(lv.h.state().puntaje, 0);
    EXPECT_EQ(lv.h.state().vida, 100);
    EXPECT_EQ(lv.h.state().negrito, 0);
    EXPECT_FALSE(lv.playing()) << "the new chart player stopped all sound";
}

TEST(Pause, BackMenuShowsAnAdvertAndOpensTheSongSelection) {
    Playing lv;
    lv.press_escape();
    lv.h.step();
    lv.choose(1100);  // "BACK MENU"
    EXPECT_TRUE(lv.h.game().on_screen("rm_menu"));
    EXPECT_EQ(lv.h.p.services.ad_shows, 1);
}

// A note on the miss line with no life left fails the level, and the same menu opens with F set to
// 1 and without button 1. Reset keeps its place at height 800.
TEST(Pause, FailModeKeepsResetAndBackMenuOnly) {
    Playing lv;
    lv.h.state().vida = 0;
    lv.note_at(360, lv.h.game().first<zv::obj_linea_2>()->y);
    lv.h.step(2);
    int count = 0;
    lv.h.game().each<zv::obj_pause_buttons>([&](auto& b) {
        EXPECT_EQ(b.F, 1);
        EXPECT_NE(b.boton, 1);
        ++count;
    });
    EXPECT_EQ(count, 2);
    lv.h.step(12);
    for (const auto& t : lv.h.p.renderer.last_frame(rt::DrawCall::Kind::Text))
        EXPECT_NE(t.text, lv.h.state().name_song) << "no song title in fail mode";
    lv.choose(800);
    EXPECT_TRUE(lv.h.game().on_screen("Niveles"));
    EXPECT_NE(zv::hit_line(), nullptr) << "a fresh attempt";
}

// On the screen layer the pause menu (paused or failed) and the result stand
// over the fader: each is drawn after the fader's full-screen black.
TEST(Pause, MenuAndResultDrawOverTheFader) {
    enum class Ending { Paused, Failed, Completed };
    struct Case {
        Ending ending;
        const char* text_starts;  // a text that must come after the fader
    };
    const Case cases[] = {{Ending::Paused, "RESUME"},
                          {Ending::Failed, "RESET SONG"},
                          {Ending::Completed, "LEVEL COMPLETED!"}};
    for (const Case& c : cases) {
        Playing lv;
        // One step for the pause to take hold, then the 12 that choose() also waits for the dim.
        if (c.ending == Ending::Paused) lv.press_escape(), lv.h.step(13);
        if (c.ending == Ending::Failed) {
            lv.h.state().vida = 0;
            lv.note_at(360, lv.h.game().first<zv::obj_linea_2>()->y);
            lv.h.step(14);
        }
        if (c.ending == Ending::Completed) {
            // Silence is how the level learns that the song is over, so stopping all sound starts
            // the completion.
            lv.h.p.audio.stop_all();
            for (int i = 0; i < 2000 && lv.sounds_started("snd_gg") == 0; ++i) lv.h.step();
            lv.h.step(5);
        }
        const auto& calls = lv.h.p.renderer.last_frame();
        // Positions in the frame's list of draw calls, where a later call lies on top. -1 means
        // not found.
        long fader = -1, text = -1, overlay = -1;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const auto& d = calls[i];
            const auto at = static_cast<long>(i);
            if (d.kind == rt::DrawCall::Kind::Sprite && d.name == "spr_negro" && d.x == 0 &&
                d.y == 0)
                (d.xscale == 50 ? overlay : fader) = at;
            if (d.kind == rt::DrawCall::Kind::Text && d.text.rfind(c.text_starts, 0) == 0)
                text = at;
        }
        // A fader that was not found would be -1, and any text found would then seem to lie over
        // it.
        ASSERT_GE(fader, 0) << c.text_starts;
        EXPECT_GT(text, fader) << c.text_starts;
        if (c.ending == Ending::Completed) {
            EXPECT_GT(overlay, fader) << "the result's black layer";
        }
    }
}

// The pause takes hold one step after its request and needs a song to pause. With the song gone by
// then it is dropped: the chart player stays, the line keeps moving and the level completes.
TEST(Pause, MusicEndingBeforeThePauseTakesHoldLeavesTheLevelRunning) {
    Playing lv;
    lv.h.key_down(rt::key::Escape);
    lv.h.step();
    lv.h.key_up(rt::key::Escape);
    lv.h.step();              // the request
    lv.h.p.audio.stop_all();  // the song ends within that step
    lv.h.step();
    EXPECT_NE(lv.player(), nullptr);
    EXPECT_EQ(lv.line().inactive, 0);
    for (int i = 0; i < 200000 && lv.h.game().on_screen("Niveles"); ++i) lv.h.step();
    EXPECT_TRUE(lv.h.game().on_screen("rm_menu")) << "completion still leads back";
}

TEST(Pause, ANoteFailingAfterCompletionBeganStillLeadsBack) {
    Playing lv;
    lv.h.p.audio.stop_all();
    for (int i = 0; i < 2000 && lv.sounds_started("snd_gg") == 0; ++i) lv.h.step();
    // Makes sure that completion has begun before the note fails, as the order of the two is what
    // this test is about.
    ASSERT_EQ(lv.sounds_started("snd_gg"), 1);
    lv.h.state().vida = 0;
    lv.note_at(360, lv.h.game().first<zv::obj_linea_2>()->y);
    lv.h.step();
    EXPECT_EQ(lv.h.state().progree, 1);
    // The bound ends the loop if the level never leaves, after some 222 seconds of game time, so
    // the check below fails instead of the test hanging.
    for (int i = 0; i < 200000 && lv.h.game().on_screen("Niveles"); ++i) lv.h.step();
    EXPECT_TRUE(lv.h.game().on_screen("rm_menu"));
}

}  // namespace
