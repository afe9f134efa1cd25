// The album selection: set-up, the album cover, the arrows' album step.
#include <gtest/gtest.h>

#include "core/state.h"
#include "menu_support.h"
#include "screens/obj_flecha.h"
#include "screens/obj_portadas_2.h"

namespace {

using menutest::tap;
using zv::obj_flecha;
using zv::obj_portadas_2;

struct AlbumSelection : ::testing::Test {
    zvtest::Harness h;
    obj_portadas_2* cover() { return h.game().first<obj_portadas_2>(); }
};

TEST_F(AlbumSelection, EntryStopsSoundLoadsAnAdvertAndStartsTheMenuMusicFromSilence) {
    h.p.audio.play(*h.game().sound("mus_5"), true, 0);
    h.enter("rm_Albunes");
    EXPECT_TRUE(h.p.audio.playing_names().empty());
    EXPECT_EQ(h.p.services.ad_loads, 1);
    EXPECT_EQ(h.game().rate(), 60);
    EXPECT_EQ(zv::state().negrito, 0);
    h.step();
    EXPECT_EQ(h.p.audio.playing_names(), std::vector<std::string>{"snd_menus"});
    // Zeroed as the music starts, then two arrows each raise it by 0.005 per step.
    EXPECT_NEAR(zv::state().volumen, 0.01, 1e-9);
    h.step(10);
    EXPECT_NEAR(h.p.audio.master_gain(), 0.11, 1e-9);
}

// However it is reached, the menu music is never heard at the gain the last
// screen left: it starts from silence.
TEST(AlbumSelectionEntry, MenuMusicStartsFromSilenceFromTheTitleAndTheSongSelection) {
    for (const char* from : {"rm_valores", "rm_menu"}) {
        zvtest::Harness h;
        if (std::string(from) == "rm_valores") {
            h.start();
            h.step(200);  // the logo has faded the gain in
            h.key_down(rt::key::Enter);
            h.step();
            h.key_up(rt::key::Enter);
        } else {
            menutest::enter_clear(h, "rm_menu");
            h.step(200);                  // the preview at full gain
            menutest::tap(h, 130, 1390);  // back
        }
        ASSERT_GT(h.p.audio.master_gain(), 0.5) << from;
        for (int i = 0; i < 200 && !h.game().on_screen("rm_Albunes"); ++i) h.step();
        ASSERT_TRUE(h.game().on_screen("rm_Albunes")) << from;
        // Two arrows raise the gain by 0.005 each per step.
        int heard = 0;
        for (int i = 0; i < 5; ++i) {
            h.step();
            if (h.p.audio.is_playing(*h.game().sound("snd_menus"))) {
                ++heard;
                EXPECT_NEAR(h.p.audio.master_gain(), 0.01 * (heard - 1), 0.0101)
                    << from << " step " << i;
            }
        }
        EXPECT_GT(heard, 0) << from;
    }
}

TEST_F(AlbumSelection, CoverIgnoresReleasesUntilTheFaderHasCleared) {
    h.enter("rm_Albunes");
    for (int i = 0; i < 19; ++i) {
        tap(h, *cover());
        EXPECT_EQ(cover()->paso, 0);
    }
    EXPECT_EQ(zv::state().negrito, 0);
    EXPECT_EQ(cover()->alarm[0], rt::Instance::kTimerIdle);
    h.step(40);
    EXPECT_TRUE(h.game().on_screen("rm_Albunes"));
}

TEST_F(AlbumSelection, CoverOpensTheSongSelectionAtTheAlbumsFirstLevelTwentyStepsLater) {
    const struct { int albun, nivel; } cases[] = {{1, 1}, {2, 9}, {3, 17}, {4, 25}, {5, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.albun);
        zv::state().Albun = c.albun;
        zv::state().nivel = 8 * c.albun - 3;  // a later level of the album
        menutest::enter_clear(h, "rm_Albunes");
        EXPECT_EQ(cover()->frame_index(), c.albun - 1);
        tap(h, *cover());
        EXPECT_EQ(zv::state().negrito, 1);
        tap(h, *cover());  // refused: the fader is no longer clear
        h.step(18);
        EXPECT_TRUE(h.game().on_screen("rm_Albunes"));
        h.step();
        EXPECT_TRUE(h.game().on_screen("rm_menu"));
        EXPECT_EQ(zv::state().nivel, c.nivel);
        EXPECT_EQ(zv::state().negrito, 0);
    }
}

TEST_F(AlbumSelection, AlbumOutsideTheRangeLeavesTheCoverUndrawnAndTheScreenInPlace) {
    zv::state().Albun = 7;
    zv::state().nivel = 3;
    menutest::enter_clear(h, "rm_Albunes");
    for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Sprite))
        EXPECT_NE(c.name, "spr_cover");
    tap(h, *cover());
    h.step(25);
    EXPECT_TRUE(h.game().on_screen("rm_Albunes"));
    EXPECT_EQ(zv::state().nivel, 3);
    EXPECT_EQ(zv::state().negrito, 0);
}

TEST_F(AlbumSelection, ArrowsStepTheAlbumWithWrapAroundFortyStepsAfterTheRelease) {
    const struct {
        int frame, from, to;
    } cases[] = {{obj_flecha::kNextFrame, 1, 2},
                 {obj_flecha::kNextFrame, 5, 1},
                 {obj_flecha::kPreviousFrame, 1, 5},
                 {obj_flecha::kPreviousFrame, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " from " << c.from);
        zv::state().Albun = c.from;
        menutest::enter_clear(h, "rm_Albunes");
        obj_flecha* arrow = menutest::with_frame<obj_flecha>(h, c.frame);
        ASSERT_NE(arrow, nullptr);
        const std::size_t starts = h.p.audio.started().size();
        tap(h, *arrow);
        EXPECT_EQ(h.p.audio.started().size(), starts + 1);
        EXPECT_EQ(h.p.audio.started().back(), "snd_traniscion");
        EXPECT_EQ(zv::state().negrito, 1);
        h.step(39);
        EXPECT_EQ(zv::state().Albun, c.from);
        h.step();
        EXPECT_EQ(zv::state().Albun, c.to);
        EXPECT_EQ(zv::state().negrito, 0);
        EXPECT_EQ(arrow->vol, 0);
        h.step();
        // The catalogue follows at once; the menu music plays on.
        const char* titles[] = {"Easy Demon", "Medium Demon", "Hard Demon", "Insane Demon",
                                "Extreme Demon"};
        EXPECT_EQ(zv::state().Albun_Name, titles[c.to - 1]);
        EXPECT_EQ(cover()->frame_index(), c.to - 1);
        EXPECT_TRUE(h.p.audio.is_playing(*h.game().sound("snd_menus")));
    }
}

TEST_F(AlbumSelection, ArrowFadeOutLowersTheGainWhileTheFaderTurnsBlack) {
    menutest::enter_clear(h, "rm_Albunes");
    h.step(100);
    const double before = zv::state().volumen;
    tap(h, *menutest::with_frame<obj_flecha>(h, obj_flecha::kNextFrame));
    h.step(9);
    // One arrow fades out by 0.02 while the other still fades in by 0.005.
    EXPECT_NEAR(zv::state().volumen, before - 10 * 0.015, 1e-9);
    tap(h, *menutest::with_frame<obj_flecha>(h, obj_flecha::kPreviousFrame));
    h.step(40);
    EXPECT_EQ(zv::state().Albun, 2);  // the second release was refused
}

// Both releases ask for the transition sound; one copy sounds, as two in
// phase would only clip.
TEST_F(AlbumSelection, BothPointerButtonsInOneStepPlayTheSoundOnceAndStepOnce) {
    menutest::enter_clear(h, "rm_Albunes");
    obj_flecha* next = menutest::with_frame<obj_flecha>(h, obj_flecha::kNextFrame);
    auto& in = h.game().input();
    for (auto b : {rt::PointerButton::Primary, rt::PointerButton::Secondary}) {
        in.pointer_down(b, next->x, next->y);
        in.pointer_up(b, next->x, next->y);
    }
    const std::size_t starts = h.p.audio.started().size();
    h.step();
    EXPECT_EQ(h.p.audio.started().size(), starts + 1);
    h.step(40);
    EXPECT_EQ(zv::state().Albun, 2);
}

}  // namespace
