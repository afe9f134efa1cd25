// Menu buttons: the difficulty cycle and its save, links, back, the press
// animation's gate, and the autoplay keys that cancel out on the menus.
#include <gtest/gtest.h>

#include <set>

#include "core/state.h"
#include "menu_support.h"
#include "screens/obj_button.h"
#include "screens/obj_flecha.h"

namespace {

using menutest::tap;
using zv::obj_button;

// Each test gets its own harness, and so its own game and save folder to look in. Buttons are
// looked up through the running game after a screen has been entered, not kept from one screen to
// the next.
struct Buttons : ::testing::Test {
    zvtest::Harness h;
    // Visits every button and keeps the first whose buton matches, because several buttons on a
    // screen can share one role. A frame of -1 matches any frame. The result is null when nothing
    // matches, so a test has to check it or be sure that the screen places such a button.
    obj_button* role(int buton, int frame = -1) {
        obj_button* found = nullptr;
        h.game().each<obj_button>([&](obj_button& b) {
            if (!found && b.buton == buton && (frame < 0 || b.frame_index() == frame)) found = &b;
        });
        return found;
    }
    // Opens a fresh store on the save folder, so the answer is what was written to data.ini and
    // not what the game holds in memory. The "<missing>" fallback tells a key that was never
    // written from one that was.
    std::string saved_difficulty() {
        rt::IniStore r(h.save_dir);
        r.open("data.ini");
        return r.read_string("Niveles", "dificultad", "<missing>");
    }
};

// Starts at INSANE so that the first press covers the wrap back to EASY. The next two then go
// through HARD to INSANE, which visits the whole cycle.
TEST_F(Buttons, DifficultyCyclesAndIsSavedOnEveryPress) {
    zv::state().dificultad = "INSANE";
    menutest::enter_clear(h, "rm_menu");
    obj_button* diff = role(obj_button::kDifficulty);
    ASSERT_NE(diff, nullptr);
    for (const char* want : {"EASY", "HARD", "INSANE"}) {
        tap(h, *diff);
        // tap runs one step itself, which only takes the release. The change and its save belong
        // to the step after it, so the file must not exist yet.
        EXPECT_EQ(saved_difficulty(), "<missing>") << "saved before its step";
        h.step();
        EXPECT_EQ(zv::state().dificultad, want);
        EXPECT_EQ(saved_difficulty(), want);
        // Without this the next round would find the previous save, and neither the check for
        // "<missing>" nor the proof that every press writes would hold.
        std::filesystem::remove(h.save_path("data.ini"));
    }
}

// A value outside the three known ones has no successor in the cycle. The press must leave it
// alone yet still save it, so the file ends up with the same text and not with a default.
TEST_F(Buttons, UnknownDifficultyStaysAndIsWrittenBackAsFound) {
    zv::state().dificultad = "NIGHTMARE";
    menutest::enter_clear(h, "rm_menu");
    tap(h, *role(obj_button::kDifficulty));
    h.step();
    EXPECT_EQ(zv::state().dificultad, "NIGHTMARE");
    EXPECT_EQ(saved_difficulty(), "NIGHTMARE");
}

TEST_F(Buttons, ActOneStepAfterAReleaseEvenWhileTheFaderIsNotClear) {
    // Uses enter and not enter_clear on purpose: two steps later the fader is still on its way to
    // clear, which is the state this test needs.
    h.enter("rm_menu");
    h.step(2);
    obj_button* diff = role(obj_button::kDifficulty);
    zv::state().dificultad = "EASY";
    tap(h, *diff);
    EXPECT_EQ(diff->paso, 0) << "no animation while the fader is not clear";
    h.step();
    EXPECT_EQ(zv::state().dificultad, "HARD");

    // A difficulty press during an arrow's switch clears the fader's target.
    menutest::enter_clear(h, "rm_menu");
    tap(h, *menutest::with_frame<zv::obj_flecha>(h, zv::obj_flecha::kNextFrame));
    // On the album selection an arrow needs forty steps to finish its switch. Five steps are meant
    // to land in the middle of one, so that the zero below comes from the difficulty press and not
    // from the arrow ending by itself.
    h.step(5);
    tap(h, *role(obj_button::kDifficulty));
    h.step();
    EXPECT_EQ(zv::state().negrito, 0);
}

TEST_F(Buttons, LinkButtonsEachOpenTheirOwnLink) {
    for (const char* screen : {"rm_Albunes", "rm_menu"}) {
        SCOPED_TRACE(screen);
        menutest::enter_clear(h, screen);
        std::vector<obj_button*> links;
        h.game().each<obj_button>([&](obj_button& b) {
            if (b.buton == obj_button::kLink) links.push_back(&b);
        });
        // The song selection holds two link buttons and the album selection four. A button added
        // to or dropped from either screen has to be reflected here.
        EXPECT_EQ(links.size(), std::string(screen) == "rm_menu" ? 2u : 4u);
        std::set<std::string> urls;
        for (obj_button* b : links) {
            // Cleared before each tap, so the comparison below also proves that one press opens
            // exactly one link and not several.
            h.p.services.links.clear();
            tap(h, *b);
            h.step();
            EXPECT_EQ(h.p.services.links, std::vector<std::string>{b->url});
            EXPECT_FALSE(b->url.empty());
            urls.insert(b->url);
        }
        // The set drops duplicates, so equal sizes mean that no two buttons on the screen share a
        // link.
        EXPECT_EQ(urls.size(), links.size());
    }
}

TEST_F(Buttons, BackReturnsToTheAlbumSelection) {
    menutest::enter_clear(h, "rm_menu");
    tap(h, *role(obj_button::kBack));
    // The release has been taken by now, but the screen changes only in the next step.
    EXPECT_TRUE(h.game().on_screen("rm_menu"));
    h.step();
    EXPECT_TRUE(h.game().on_screen("rm_Albunes"));
}

// The covers and the game-mode button take a secondary release like a primary one, but this button
// does not. It stays in its held state, paso 3 at scale 1.01, although the pointer button is
// already up.
TEST_F(Buttons, SecondaryPressKeepsTheHeldLookWithNoActionUntilThePointerLeaves) {
    menutest::enter_clear(h, "rm_menu");
    obj_button* diff = role(obj_button::kDifficulty);
    const std::string before = zv::state().dificultad;
    tap(h, *diff, rt::PointerButton::Secondary);
    h.step(30);
    EXPECT_EQ(diff->paso, 3);
    EXPECT_NEAR(diff->xscale, 1.01, 1e-9);
    EXPECT_EQ(zv::state().dificultad, before);
    // Moves off the button, which is what ends the held look. The thirty steps that follow give
    // the animation time to settle at its resting scale of 0.85.
    h.game().input().pointer_move(10, 10);
    h.step(30);
    EXPECT_EQ(diff->paso, 0);
    EXPECT_NEAR(diff->xscale, 0.85, 1e-9);
}

// A lone button toggles hack once per press on Android, as the last test here shows. On a full
// menu the toggles must therefore come in pairs, so adding or removing a single button can break
// this test.
TEST_F(Buttons, AutoplayKeysCancelOutOnBothMenus) {
    for (const char* screen : {"rm_Albunes", "rm_menu"}) {
        for (rt::OsKind os : {rt::OsKind::Android, rt::OsKind::Windows}) {
            SCOPED_TRACE(screen);
            h.p.services.set_os(os);
            menutest::enter_clear(h, screen);
            // Both starting values are tried, so code that forced hack to a fixed value instead of
            // toggling it back would fail for one of them.
            for (double start : {0.0, 1.0}) {
                zv::state().hack = start;
                h.key_down(obj_button::kAutoplayKey);
                h.step();
                h.key_up(obj_button::kAutoplayKey);
                h.step();
                EXPECT_EQ(zv::state().hack, start);
                // Alt goes down first and is released last, so it is held for the whole press of
                // C. A step after each release lets release handlers run as well.
                h.key_down(rt::key::Alt);
                h.key_down(rt::key::C);
                h.step();
                h.key_up(rt::key::C);
                h.step();
                h.key_up(rt::key::Alt);
                h.step();
                EXPECT_EQ(zv::state().hack, start);
            }
        }
    }
}

TEST(ButtonsAlone, DifficultyButtonDrawsItsHandEverywhereAndItsRatingOnTheSongSelectionOnly) {
    zvtest::Harness h;
    // A screen with nothing but one difficulty button shows what the button draws by itself, apart
    // from anything the song selection adds.
    h.game().add_screen(
        {.name = "one_difficulty",
         .placements = {rt::place<obj_button>(
             200, 300, 0, [](obj_button& b) { b.buton = obj_button::kDifficulty; })},
         .setup = nullptr});
    zv::state().nivel = 10;  // rating 4
    for (const char* screen : {"rm_menu", "one_difficulty"}) {
        SCOPED_TRACE(screen);
        menutest::enter_clear(h, screen);
        h.step();
        obj_button* diff = nullptr;
        h.game().each<obj_button>([&](obj_button& b) {
            if (b.buton == obj_button::kDifficulty) diff = &b;
        });
        ASSERT_NE(diff, nullptr);
        int hands = 0, pictures = 0, ratings = 0;
        for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Sprite)) {
            if (c.name == "s_Mano") {
                ++hands;
                EXPECT_EQ(c.frame, 0);
                EXPECT_EQ(c.x, diff->x);
                EXPECT_EQ(c.y, diff->y + 85);
                EXPECT_EQ(c.xscale, 0.5);
                EXPECT_EQ(c.yscale, 0.5);
                EXPECT_EQ(c.color, rt::kWhite);
                EXPECT_EQ(c.alpha, 1);
            }
            // Other buttons may use the same sprite, so the picture is matched by position too. A
            // second draw of it at the same spot would raise the count to 2.
            pictures += c.name == "spr_button" && c.x == diff->x && c.y == diff->y;
        }
        for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Text))
            if (c.text == "4" && c.x == diff->x && c.y == diff->y + 8) ++ratings;
        EXPECT_EQ(hands, 1);
        EXPECT_EQ(pictures, 1) << "its picture is drawn on the screen layer only";
        EXPECT_EQ(ratings, std::string(screen) == "rm_menu" ? 1 : 0);
    }
}

// The button stands alone, so no other button can cancel its toggle. It is created once, before
// either system is set, which means the system must be checked when the key arrives and not at
// creation. Starting from 0, Windows leaves 0 and Android gives 1; a second toggle on the key's
// release would bring Android back to 0.
TEST(ButtonsAlone, KeyCode96TogglesOncePerButtonOnAndroidOnly) {
    zvtest::Harness h;
    h.game().add_screen(
        {.name = "one_button", .placements = {rt::place<obj_button>(100, 100)}, .setup = nullptr});
    h.enter("one_button");
    for (auto [os, want] : {std::pair{rt::OsKind::Windows, 0.0}, {rt::OsKind::Android, 1.0}}) {
        h.p.services.set_os(os);
        zv::state().hack = 0;
        h.key_down(obj_button::kAutoplayKey);
        h.step();
        h.key_up(obj_button::kAutoplayKey);
        h.step();
        EXPECT_EQ(zv::state().hack, want);
    }
}

}  // namespace
