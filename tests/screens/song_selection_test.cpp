// The song selection: set-up, the preview, the song cover and the level step.
#include <gtest/gtest.h>

#include "core/state.h"
#include "menu_support.h"
#include "screens/obj_esquina.h"
#include "screens/obj_flecha.h"
#include "screens/obj_portadas.h"

namespace {

using menutest::tap;
using zv::obj_flecha;
using zv::obj_portadas;

// Plays the song selection in a simulated harness: a test puts album and level into the shared
// zv::state(), enters rm_menu, taps the cover or an arrow, steps frames, and then reads the state,
// the simulated audio's voices or the drawn texts. The album and level are set before entry, so
// the screen opens on them. menutest::enter_clear is used where taps must count, because the cover
// refuses taps until the fader is clear. Steps are counted exactly, as the arrows and the cover
// act after a delay.
struct SongSelection : ::testing::Test {
    zvtest::Harness h;
    obj_portadas* cover() { return h.game().first<obj_portadas>(); }
    obj_flecha* arrow(int frame) { return menutest::with_frame<obj_flecha>(h, frame); }
    // Keeps one entry for each voice, repeats included, so comparing with a one-name list proves
    // both which song plays and that no second copy overlaps it.
    std::vector<std::string> music_playing() {
        std::vector<std::string> out;
        for (const auto& v : h.p.audio.voices())
            if (v.sound->name.rfind("mus_", 0) == 0) out.push_back(v.sound->name);
        return out;
    }
};

TEST_F(SongSelection, EntryStopsSoundAndThePreviewStartsSilentFromARandomPoint) {
    // Something has to be playing before entry, or the empty list checked below would prove
    // nothing.
    h.p.audio.play(*h.game().sound("snd_menus"), true, 0);
    zv::state().nivel = 9;
    zv::state().Albun = 2;
    h.enter("rm_menu");
    EXPECT_TRUE(h.p.audio.playing_names().empty());
    EXPECT_EQ(h.p.services.ad_loads, 1);
    h.step();
    // Level 9's music, "Spagheti On The Side".
    EXPECT_EQ(zv::state().name_song, "Spagheti On The Side");
    ASSERT_EQ(music_playing(), std::vector<std::string>{"mus_15"});
    const double at = h.p.audio.voices().front().position;
    // The start is 20, 30 and so on up to 70, with up to 0.1 allowed for what has played since:
    // 40.02 leaves 0.02 and passes, 43 leaves 3 and fails.
    EXPECT_TRUE(at >= 20 && at <= 70.1 && std::fmod(at, 10) < 0.1) << at;
    EXPECT_EQ(zv::state().volumen, 0);
    EXPECT_EQ(cover()->frame_index(), 1);
}

// Held down, the cover grows to its largest; it stays inside the corner
// brackets' inner lines, which lie 30 px in from each bracket's corner.
TEST_F(SongSelection, ThePressedCoverStaysInsideItsBrackets) {
    menutest::enter_clear(h, "rm_menu");
    auto& in = h.game().input();
    in.pointer_down(rt::PointerButton::Primary, cover()->x, cover()->y);
    double largest = 0;
    for (int i = 0; i < 40; ++i) h.step(), largest = std::max(largest, cover()->xscale);
    EXPECT_NEAR(largest, 1.03, 0.02);
    const double reach = 232 * largest;  // the frame and its glow, from the centre
    int brackets = 0;
    h.game().each<zv::obj_esquina>([&](zv::obj_esquina& e) {
        ++brackets;
        // Mirrored brackets have a scale of -1, so the 30 px run the other way. With the cover at
        // 360, a reach of 239 and such a bracket at 650, the inner line is at 620, the cover's
        // edge at 599, and -1 * (599 - 620) gives a gap of 21.
        const double inner_x = e.x + 30 * e.xscale, inner_y = e.y + 30 * e.yscale;
        // Signed gaps: each bracket's inner line lies beyond the cover's edge.
        EXPECT_GT(e.xscale * (cover()->x - reach * e.xscale - inner_x), 0) << e.x << "," << e.y;
        EXPECT_GT(e.yscale * (cover()->y - reach * e.yscale - inner_y), 0) << e.x << "," << e.y;
    });
    // Without this count the checks above would pass on a screen with no brackets.
    EXPECT_EQ(brackets, 4);
}

TEST_F(SongSelection, ArrowsStepTheLevelInsideTheAlbumWithWrapAround) {
    // Album n holds levels 8n - 7 to 8n, so album 5 wraps between 33 and 40. Level 1 lies outside
    // album 3 and simply moves by one, down to 0 or up to 2.
    const struct {
        int frame, albun, from, to;
    } cases[] = {{obj_flecha::kNextFrame, 1, 1, 2},     {obj_flecha::kNextFrame, 1, 8, 1},
                 {obj_flecha::kPreviousFrame, 1, 1, 8}, {obj_flecha::kPreviousFrame, 5, 33, 40},
                 {obj_flecha::kNextFrame, 5, 40, 33},   {obj_flecha::kNextFrame, 2, 9, 10},
                 {obj_flecha::kPreviousFrame, 3, 1, 0},  // outside the album: no wrap
                 {obj_flecha::kNextFrame, 3, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "album " << c.albun << " level " << c.from);
        zv::state().Albun = c.albun;
        zv::state().nivel = c.from;
        menutest::enter_clear(h, "rm_menu");
        tap(h, *arrow(c.frame));
        h.step(39);
        EXPECT_EQ(zv::state().nivel, c.from);
        h.step();
        EXPECT_EQ(zv::state().nivel, c.to);
    }
}

TEST_F(SongSelection, ChangingTheLevelRestartsThePreviewWithTheNewSongOnly) {
    zv::state().Albun = 2;
    zv::state().nivel = 9;
    menutest::enter_clear(h, "rm_menu");
    ASSERT_EQ(music_playing(), std::vector<std::string>{"mus_15"});
    tap(h, *arrow(obj_flecha::kNextFrame));
    h.step(39);
    EXPECT_EQ(music_playing(), std::vector<std::string>{"mus_15"});
    // Counted just before the switch, so one more start means the new song began exactly once, and
    // the 100 steps at the end can show that it is not started again.
    const std::size_t starts = h.p.audio.started().size();
    h.step();  // the arrow's timer: level 10, "I Love You", music 22
    EXPECT_EQ(zv::state().nivel, 10);
    EXPECT_EQ(zv::state().name_song, "I Love You");
    EXPECT_EQ(music_playing(), std::vector<std::string>{"mus_22"});
    ASSERT_EQ(h.p.audio.started().size(), starts + 1);
    EXPECT_EQ(h.p.audio.started().back(), "mus_22");
    EXPECT_EQ(zv::state().volumen, 0);
    h.step(100);
    EXPECT_EQ(music_playing(), std::vector<std::string>{"mus_22"});
    EXPECT_EQ(h.p.audio.started().size(), starts + 1);
}

TEST_F(SongSelection, CoverRefusesWhileTheFaderIsNotClearAndOpensTheLevelOnce) {
    h.enter("rm_menu");
    tap(h, *cover());
    EXPECT_EQ(zv::state().negrito, 0);
    menutest::enter_clear(h, "rm_menu");
    // During an arrow's switch the cover does nothing.
    tap(h, *arrow(obj_flecha::kNextFrame));
    h.step(5);
    tap(h, *cover());
    // The tap left no countdown running that could open the level later.
    EXPECT_EQ(cover()->alarm[0], rt::Instance::kTimerIdle);
    h.step(60);
    ASSERT_TRUE(zv::fader_clear());

    tap(h, *cover());
    // The second tap must not restart the countdown. Its own step and the next 18 leave the menu
    // up, and the one after changes the screen; a restarted countdown would end one step later.
    tap(h, *cover());
    h.step(18);
    EXPECT_TRUE(h.game().on_screen("rm_menu"));
    EXPECT_FALSE(music_playing().empty());  // the cover leaves the preview alone
    h.step();
    EXPECT_TRUE(h.game().on_screen("Niveles"));
    EXPECT_EQ(zv::state().negrito, 0);
}

TEST_F(SongSelection, RecorderModeSendsTheCoverToTheRecorder) {
    for (double creador : {0.0, 1.0}) {
        zv::state().creador = creador;
        menutest::enter_clear(h, "rm_menu");
        tap(h, *cover());
        h.step(20);
        EXPECT_EQ(h.game().screen_name(), creador == 0 ? "Niveles" : "Creador");
    }
}

TEST_F(SongSelection, CaptionsShowTitleDifficultyAndRecord) {
    zv::state().Albun = 2;
    zv::state().nivel = 10;
    zv::state().dificultad = "HARD";
    zv::state().pianorecord2[10] = 1500;
    menutest::enter_clear(h, "rm_menu");
    // Only white draws are gathered, so a caption that appears in some other colour alone would
    // count as missing.
    std::vector<std::string> texts;
    for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Text))
        if (c.color == rt::kWhite) texts.push_back(c.text);
    for (const char* want : {"I Love You", "HARD", "Record: 1500"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    // The difficulty rating sits on the difficulty button in black.
    bool rating = false;
    for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Text))
        rating |= c.text == "4" && c.color == rt::kBlack && c.halign == rt::HAlign::Center;
    EXPECT_TRUE(rating);
}

}  // namespace
