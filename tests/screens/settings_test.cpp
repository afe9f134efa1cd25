// The game-mode button and the calibration dialog.
#include <gtest/gtest.h>

#include "core/state.h"
#include "menu_support.h"
#include "screens/Calibra.h"
#include "screens/obj_gamemodes.h"

namespace {

using menutest::tap;
using zv::Calibra;
using zv::obj_gamemodes;

// Every test starts on the song selection with a clear fader. mode() and calibra() search the game
// on each call, so they still give the current instance after a test enters the screen again.
struct Settings : ::testing::Test {
    zvtest::Harness h;
    void SetUp() override { menutest::enter_clear(h, "rm_menu"); }
    obj_gamemodes* mode() { return h.game().first<obj_gamemodes>(); }
    Calibra* calibra() { return h.game().first<Calibra>(); }
    // Reads from disk through a fresh store. Numbers come back as text, and the tests compare them
    // through std::stod so that the way they are formatted does not matter.
    std::string saved(const char* key) {
        rt::IniStore r(h.save_dir);
        r.open("data.ini");
        return r.read_string("Niveles", key, "<missing>");
    }
};

// The three steps differ: the one inside tap takes the release, the next switches and saves the
// mode, and the one after that shows the new face. From mode 2 the presses give 1 and then 2, with
// frames 0 and 1.
TEST_F(Settings, GameModeSwitchesOneStepAfterAReleaseAndIsSavedEachTime) {
    zv::state().gamemodes = 2;
    for (double want : {1.0, 2.0}) {
        tap(h, *mode());
        EXPECT_NE(zv::state().gamemodes, want);
        h.step();
        EXPECT_EQ(zv::state().gamemodes, want);
        EXPECT_EQ(std::stod(saved("gamemodes")), want);
        h.step();
        EXPECT_EQ(mode()->frame_index(), want - 1);
    }
}

// Mode 2 keeps best scores and shows its own face; every other value plays
// and shows as mode 1, without wrapping round the two frames.
TEST_F(Settings, GameModeFaceFollowsWhatTheModeDoes) {
    for (auto [mode_value, face] :
         {std::pair{1.0, 0}, {2.0, 1}, {3.0, 0}, {4.0, 0}, {0.0, 0}, {-1.0, 0}, {1e20, 0}}) {
        zv::state().gamemodes = mode_value;
        // The mode is set directly, without a press, so the face has to be worked out from the
        // state on each step.
        h.step();
        EXPECT_EQ(mode()->frame_index(), face) << mode_value;
    }
}

TEST_F(Settings, GameModeBothButtonsInOneStepSwitchOnce) {
    zv::state().gamemodes = 1;
    auto& in = h.game().input();
    for (auto b : {rt::PointerButton::Primary, rt::PointerButton::Secondary}) {
        in.pointer_down(b, mode()->x, mode()->y);
        in.pointer_up(b, mode()->x, mode()->y);
    }
    // The first step takes both releases and the second does the switch. Two switches would go
    // from 1 to 2 and back to 1, so ending at 2 proves there was only one.
    h.step(2);
    EXPECT_EQ(zv::state().gamemodes, 2);
}

TEST_F(Settings, GameModeRefusesWhileTheFaderIsNotClearAndKeepsAnUnknownMode) {
    h.enter("rm_menu");
    // Three steps are too few for the fader to clear, so the release is refused outright: no
    // switch, no animation and no save.
    h.step(3);
    zv::state().gamemodes = 2;
    tap(h, *mode());
    h.step(2);
    EXPECT_EQ(zv::state().gamemodes, 2);
    EXPECT_EQ(mode()->paso, 0);
    EXPECT_EQ(saved("gamemodes"), "<missing>");

    menutest::enter_clear(h, "rm_menu");
    // With a clear fader the press is accepted, but mode 3 has no partner to switch to. It stays
    // as it is and is still written to the file.
    zv::state().gamemodes = 3;
    tap(h, *mode());
    h.step();
    EXPECT_EQ(zv::state().gamemodes, 3);
    EXPECT_EQ(std::stod(saved("gamemodes")), 3);
}

TEST_F(Settings, CalibrationDialogShowsTheCurrentValueAndOpensEvenWhileTheFaderIsNotClear) {
    tap(h, *calibra());
    ASSERT_EQ(h.p.services.dialogs.size(), 1u);
    EXPECT_EQ(h.p.services.dialogs[0].caption, "FPS Game");
    EXPECT_EQ(h.p.services.dialogs[0].default_text, "60");
    // A reply is matched to its dialog by id, so the id is taken from the recorded request. The
    // new value then becomes the default text of the next dialog.
    h.game().post_dialog_reply(h.p.services.dialogs[0].id, true, "59.94");
    h.step();
    EXPECT_EQ(zv::state().calibration, 59.94);

    h.enter("rm_menu");
    h.step(2);
    tap(h, *calibra());
    ASSERT_EQ(h.p.services.dialogs.size(), 2u);
    EXPECT_EQ(h.p.services.dialogs[1].default_text, "59.94");
    EXPECT_EQ(calibra()->paso, 0) << "no animation while the fader is not clear";
}

// The press is still animated and stays at the held stage, paso 3, because the pointer never
// leaves the button. Only a primary release asks for a number.
TEST_F(Settings, SecondaryReleaseOpensNoDialog) {
    tap(h, *calibra(), rt::PointerButton::Secondary);
    h.step(20);
    EXPECT_TRUE(h.p.services.dialogs.empty());
    EXPECT_EQ(calibra()->paso, 3);
}

// A reply counts only if it was confirmed, is a number apart from blanks around it, and lies from
// 15 to 240 with both ends included: 15 and 240 are taken, 14.99 and 240.5 are not. The value
// column is read only for rows that are taken.
TEST_F(Settings, OnlyAConfirmedNumberAboveZeroFromTheLastDialogIsTaken) {
    const struct {
        const char* what;
        bool ok;
        const char* text;
        bool stale;
        bool taken;
        double value;
    } cases[] = {
        {"confirmed number", true, "90", false, true, 90},
        {"decimals, blanks around", true, " 30.5 ", false, true, 30.5},
        {"cancelled", false, "90", false, false, 0},
        {"empty", true, "", false, false, 0},
        {"no number", true, "fast", false, false, 0},
        {"number then words", true, "90fps", false, false, 0},
        {"zero", true, "0", false, false, 0},
        {"negative", true, "-60", false, false, 0},
        {"not finite", true, "inf", false, false, 0},
        {"the slowest playable", true, "15", false, true, 15},
        {"the fastest playable", true, "240", false, true, 240},
        {"so slow the music waits 41 hours", true, "0.001", false, false, 0},
        {"just below the range", true, "14.99", false, false, 0},
        {"just above the range", true, "240.5", false, false, 0},
        {"beyond any integer", true, "1e19", false, false, 0},
        {"an earlier dialog", true, "90", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zv::state().calibration = 60;
        // Removes the save of an earlier row, so that "<missing>" below really means this reply
        // wrote nothing.
        std::filesystem::remove(h.save_path("data.ini"));
        // Two taps open two dialogs. Only the later one may be answered, so a stale row replies to
        // the second from the end and must be ignored even though its text is valid.
        tap(h, *calibra());
        tap(h, *calibra());
        const auto& dialogs = h.p.services.dialogs;
        const int id = dialogs[dialogs.size() - (c.stale ? 2 : 1)].id;
        h.game().post_dialog_reply(id, c.ok, c.text);
        h.step();
        if (c.taken) {
            EXPECT_EQ(zv::state().calibration, c.value);
            EXPECT_EQ(std::stod(saved("calibration")), c.value);
        } else {
            EXPECT_EQ(zv::state().calibration, 60);
            EXPECT_EQ(saved("calibration"), "<missing>");
        }
    }
}

// No dialog has been opened, so there is nothing for id 1 to answer. The value stays at its
// initial 60 and no file entry appears.
TEST_F(Settings, AReplyBeforeAnyDialogChangesNothing) {
    h.game().post_dialog_reply(1, true, "90");
    h.step();
    EXPECT_EQ(zv::state().calibration, 60);
    EXPECT_EQ(saved("calibration"), "<missing>");
}

}  // namespace
