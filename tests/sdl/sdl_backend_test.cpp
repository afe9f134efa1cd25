// The SDL backend in a real (offscreen) window: what it draws, read back
// through a screenshot, and how window points map onto the canvas.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless/sim_audio.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/threaded_renderer.h"
#include "runtime/game.h"
#include "runtime/ini.h"

namespace fs = std::filesystem;

namespace {

// Runs the SDL backend in a real window from both ends. Drawing tests write pictures to a
// temporary directory, draw a frame, and read pixels back from a screenshot. Input tests build a
// DialogGame, hand SDL events of their own to the EventPump, and then ask the game's input, the
// dialog service and a ReplyCatcher what arrived; events are latched before the input is asked,
// and a dialog's reply needs a pump and a step. The last two tests check the key and letterbox
// mappings with plain tables and no window.
struct Pixel {
    int r, g, b;
};

class SdlBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
#ifndef _WIN32
        // Windows' offscreen driver needs EGL; there the windows driver draws.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
        // Both drivers are chosen before anything starts SDL, which reads these names as each
        // subsystem opens.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zorvane_sdl_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        window_ = std::make_unique<rt::SdlWindow>();
        ASSERT_TRUE(window_->ok()) << window_->error();
        renderer_ = std::make_unique<rt::SdlRenderer>(*window_);
        ASSERT_TRUE(renderer_->ok()) << renderer_->error();
    }

    void TearDown() override {
        renderer_.reset();
        window_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A strip of three 20 x 10 frames: red, green, white.
    rt::Sprite write_strip() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 60, 10, 32, SDL_PIXELFORMAT_RGBA32);
        // SDL_MapRGBA packs each colour for this picture's own format, so the bytes come out right
        // on any byte order.
        const Uint32 colours[3] = {SDL_MapRGBA(s->format, 255, 0, 0, 255),
                                   SDL_MapRGBA(s->format, 0, 255, 0, 255),
                                   SDL_MapRGBA(s->format, 255, 255, 255, 255)};
        for (int f = 0; f < 3; ++f) {
            SDL_Rect r{f * 20, 0, 20, 10};
            SDL_FillRect(s, &r, colours[f]);
        }
        rt::Sprite sprite;
        sprite.name = "spr_strip";
        sprite.file = (dir_ / "strip.png").string();
        IMG_SavePNG(s, sprite.file.c_str());
        SDL_FreeSurface(s);
        // Width is that of one frame, a third of the 60-pixel file: frame f starts at column 20 *
        // f.
        sprite.width = 20;
        sprite.height = 10;
        sprite.frames = 3;
        return sprite;
    }

    // The game's font when the build's assets are there, else a system face.
    static rt::FontAsset font() {
        // The store lives only for this call, so the face is returned as a copy and not as a
        // pointer into it.
        rt::AssetStore store;
        std::string error;
        if (store.load(ZORVANE_ASSET_DIR, error))
            if (const rt::FontAsset* f = store.font("Down_Hill")) return *f;
        return {"system", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 48};
    }

    static rt::ShaderAsset bright_contrast() {
        return {"shd_bright_contrast",
                std::string(ZORVANE_SHADER_SOURCE_DIR) + "/shd_bright_contrast.frag"};
    }

    // Saves the last finished frame and loads it back as red, green, blue, alpha bytes, the order
    // at() reads. A failed load is recorded and gives null, so callers assert before reading; they
    // also free the result.
    SDL_Surface* shot(const std::string& name) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(renderer_->screenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    static Pixel at(SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    // Pixels of a region brighter than `bright` or darker than `dark` on every channel.
    static void count(SDL_Surface* s, int x0, int y0, int x1, int y1, int& bright, int& dark) {
        // Reset on each call, so a test can reuse the same two counters. The far edges x1 and y1
        // are left out.
        bright = dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = at(s, x, y);
                bright += p.r > 200 && p.g > 200 && p.b > 200;
                dark += p.r < 30 && p.g < 30 && p.b < 30;
            }
    }

    fs::path dir_;
    std::unique_ptr<rt::SdlWindow> window_;
    std::unique_ptr<rt::SdlRenderer> renderer_;
};

// Keeps the last dialog reply it was handed.
struct ReplyCatcher : rt::Object<ReplyCatcher> {
    static constexpr const char* type_name = "ReplyCatcher";
    int id = 0;
    bool ok = false;
    // The word stands for no reply yet, which an empty reply from a cancelled dialog must not be
    // mistaken for.
    std::string text = "none";
    void on_dialog_reply(int i, bool o, const std::string& t) override { id = i, ok = o, text = t; }
};

// One screen holding a ReplyCatcher, drawn and fed as the real game is.
struct DialogGame {
    // Members are built in the order they are declared below, whatever this list says, so each
    // reference passed on names an object already made. The window and renderer belong to the
    // fixture and must outlive this struct.
    DialogGame(rt::SdlWindow& window, rt::SdlRenderer& gl, const std::string& save_dir)
        : threaded(window, gl),
          services(threaded, nullptr),
          ini(save_dir),
          game(threaded, audio, services, assets, ini),
          events(window, threaded, services) {
        game.add_screen({"test", 60, rt::kBlack, {rt::place<ReplyCatcher>(0, 0)}, nullptr});
        game.start();
    }
    rt::SimulatedAudio audio;
    rt::ThreadedRenderer threaded;
    rt::SdlServices services;
    rt::AssetStore assets;
    rt::IniStore ini;
    rt::Game game;
    rt::EventPump events;
};

void expect_near(Pixel p, Pixel want, int tolerance, const char* what) {
    EXPECT_NEAR(p.r, want.r, tolerance) << what;
    EXPECT_NEAR(p.g, want.g, tolerance) << what;
    EXPECT_NEAR(p.b, want.b, tolerance) << what;
}

TEST_F(SdlBackend, DrawsSpritesTextAndShadedSurfaceIntoTheScreenshot) {
    const rt::Sprite strip = write_strip();
    const rt::FontAsset face = font();
    rt::SdlRenderer& r = *renderer_;

    // A surface drawn through the shader: white and black halves.
    const int surface = r.surface_create(200, 200);
    ASSERT_GT(surface, 0);
    // The surface is filled before the frame begins and drawn later with draw_surface, so its
    // contents have to last across begin_frame.
    r.set_target(surface);
    r.clear(rt::kWhite, 1);
    // Both corners are included: columns 100 to 199 turn black and 0 to 99 stay white. The last
    // argument picks an outline when true, a filled block when false.
    r.draw_rect(100, 0, 199, 199, rt::kBlack, 1, false);
    r.set_target(0);

    const rt::Color background = rt::make_color(20, 40, 60);
    r.begin_frame(background);
    r.draw_sprite(strip, 1, 100, 100, 4, 4, 0, rt::kWhite, 1);   // green, 100..180 x 100..140
    r.draw_sprite(strip, 1, 600, 100, -4, 4, 0, rt::kWhite, 1);  // flipped: 520..600
    r.draw_sprite(strip, 0, 300, 300, 4, 4, 90, rt::kWhite, 1);  // turned up: 300..340 x 220..300
    r.draw_sprite(strip, 2, 100, 400, 4, 4, 0, rt::make_color(0, 0, 255), 1);  // tinted blue
    r.draw_sprite(strip, 2, 300, 400, 4, 4, 0, rt::kWhite, 0.5);  // half over the background
    r.draw_rect(500, 400, 599, 479, rt::make_color(255, 128, 0), 1, true);

    // Outlined text: offset copies in black, then the text in white.
    const std::string title = "Zorvane#Tap";
    // Eight copies sit 3 px out, 45 degrees apart. The sine is subtracted because y grows
    // downwards: k = 0 goes 2.12 right and 2.12 up.
    for (int k = 0; k < 8; ++k) {
        const double a = (45 + k * 45) * 3.14159265358979 / 180;
        r.draw_text(face, title, 360 + 3 * std::cos(a), 800 - 3 * std::sin(a), 1, 1, 0,
                    rt::HAlign::Center, rt::VAlign::Middle, rt::kBlack, 1);
    }
    r.draw_text(face, title, 360, 800, 1, 1, 0, rt::HAlign::Center, rt::VAlign::Middle, rt::kWhite,
                1);
    r.draw_text(face, "Left", 40, 1000, 1, 1, 0, rt::HAlign::Left, rt::VAlign::Top, rt::kWhite, 1);
    r.draw_text(face, "Right", 680, 1100, 1, 1, 0, rt::HAlign::Right, rt::VAlign::Bottom,
                rt::kWhite, 1);

    // The uniforms belong to the shader in use, so they follow shader_set and come before the
    // draw; without the reset, later draws would still pass through the shader.
    ASSERT_TRUE(r.shader_set(bright_contrast()));
    const float res[2] = {720, 1600}, time = 0, brightness = 0.02f, contrast = 0.8f;
    r.shader_uniform("time", &time, 1);
    r.shader_uniform("resolution", res, 2);
    r.shader_uniform("brightness_amount", &brightness, 1);
    r.shader_uniform("contrast_amount", &contrast, 1);
    r.draw_surface(surface, 260, 1250, rt::kWhite, 1);
    r.shader_reset();
    r.end_frame();

    SDL_Surface* s = shot("frame.png");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 720);
    ASSERT_EQ(s->h, 1600);
    expect_near(at(s, 5, 5), {20, 40, 60}, 1, "background");
    expect_near(at(s, 140, 120), {0, 255, 0}, 2, "frame 1 of the strip");
    expect_near(at(s, 560, 120), {0, 255, 0}, 2, "flipped sprite");
    expect_near(at(s, 610, 120), {20, 40, 60}, 1, "right of the flipped sprite");
    expect_near(at(s, 320, 260), {255, 0, 0}, 2, "sprite turned counter-clockwise");
    // Had the sprite not been turned it would cover 300 to 380 by 300 to 340, so this point would
    // be red.
    expect_near(at(s, 320, 320), {20, 40, 60}, 1, "below the turned sprite");
    expect_near(at(s, 140, 420), {0, 0, 255}, 2, "tint with red in the low byte");
    // White at a half over 20, 40, 60: 127.5 + 10 = 137.5, and likewise 147.5 and 157.5.
    expect_near(at(s, 340, 420), {138, 148, 158}, 3, "half opacity");
    expect_near(at(s, 500, 440), {255, 128, 0}, 2, "outline's left edge");
    expect_near(at(s, 550, 440), {20, 40, 60}, 1, "inside the outline");
    // contrast 0.8 and brightness 0.02 soften white towards grey; black stays
    // black, so fades to black end black.
    expect_near(at(s, 310, 1350), {234, 234, 234}, 4, "white through the shader");
    expect_near(at(s, 410, 1350), {0, 0, 0}, 4, "black through the shader");

    int bright = 0, dark = 0;
    count(s, 160, 650, 560, 950, bright, dark);
    EXPECT_GT(bright, 500) << "the white text";
    EXPECT_GT(dark, 300) << "its black outline";
    int grey = 0;  // anti-aliased edges lie between the two
    for (int y = 650; y < 950; ++y)
        for (int x = 160; x < 560; ++x) {
            const Pixel p = at(s, x, y);
            // Equal channels tell a blend of white and black from a blend with the background,
            // whose channels differ.
            grey += p.r > 60 && p.r < 190 && p.r == p.g && p.g == p.b;
        }
    EXPECT_GT(grey, 50) << "anti-aliased edges";
    // The strip stops 4 px short of the text's point at 40, which leaves room for soft glyph
    // edges.
    count(s, 0, 990, 36, 1100, bright, dark);
    EXPECT_EQ(bright, 0) << "left-aligned text starts at its point";
    count(s, 40, 990, 200, 1100, bright, dark);
    EXPECT_GT(bright, 50) << "left-aligned text";
    count(s, 684, 1000, 720, 1110, bright, dark);
    EXPECT_EQ(bright, 0) << "right-aligned text ends at its point";
    count(s, 500, 1000, 680, 1100, bright, dark);
    EXPECT_GT(bright, 50) << "right-aligned text, above its point";
    count(s, 500, 1100, 700, 1200, bright, dark);
    EXPECT_EQ(bright, 0) << "bottom-aligned text lies above its point";
    SDL_FreeSurface(s);
}

TEST_F(SdlBackend, DiscardedSurfaceIsMissingAndCanBeMadeAgain) {
    rt::SdlRenderer& r = *renderer_;
    const int first = r.surface_create(64, 64);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(r.surface_exists(first));
    r.discard_all_surfaces();
    EXPECT_FALSE(r.surface_exists(first));

    // Drawing to the lost surface is ignored, and the frame still comes out.
    r.begin_frame(rt::kBlack);
    // This id no longer names a surface. If the rectangle went to the screen instead, white would
    // show at 10, 10, which is checked to be black.
    r.set_target(first);
    r.draw_rect(0, 0, 63, 63, rt::kWhite, 1, false);
    r.set_target(0);
    r.draw_surface(first, 0, 0, rt::kWhite, 1);

    const int again = r.surface_create(64, 64);
    ASSERT_GT(again, 0);
    EXPECT_TRUE(r.surface_exists(again));
    r.set_target(again);
    r.clear(rt::make_color(255, 0, 0), 1);
    r.set_target(0);
    r.draw_surface(again, 100, 100, rt::kWhite, 1);
    r.end_frame();

    SDL_Surface* s = shot("remade.png");
    ASSERT_NE(s, nullptr);
    expect_near(at(s, 10, 10), {0, 0, 0}, 1, "nothing from the lost surface");
    expect_near(at(s, 130, 130), {255, 0, 0}, 1, "the remade surface");
    SDL_FreeSurface(s);
}

TEST_F(SdlBackend, ClicksAndKeysReachTheGameExceptWhileTheDialogIsOpen) {
    DialogGame g(*window_, *renderer_, dir_.string());
    rt::Game& game = g.game;
    rt::SdlServices& services = g.services;
    rt::EventPump& events = g.events;
    // The 720 x 1600 canvas shrinks by half to 360 x 800 and leaves bars of 620 on each side, so a
    // click at 800, 400 maps to (800 - 620) / 0.5 = 360 and 400 / 0.5 = 800.
    SDL_SetWindowSize(window_->handle(), 1600, 800);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 800;
    e.button.y = 400;
    events.handle(e, game);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    events.handle(e, game);
    game.input().latch();
    EXPECT_TRUE(game.input().pointer_pressed(rt::PointerButton::Primary));
    EXPECT_DOUBLE_EQ(game.input().pointer_x(), 360);
    EXPECT_DOUBLE_EQ(game.input().pointer_y(), 800);
    EXPECT_TRUE(game.input().pressed('A'));

    const int id = services.show_text_dialog("Calibration", "60");
    // The J key press adds no letter, because text arrives only as SDL_TEXTINPUT. Two backspaces
    // empty the "60", and the text event then puts in "75".
    for (SDL_Keycode k : {SDLK_j, SDLK_BACKSPACE, SDLK_BACKSPACE}) {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        events.handle(e, game);
    }
    e = {};
    e.type = SDL_TEXTINPUT;
    // The text is a fixed array inside the event; snprintf stays within its size and ends it with
    // a zero.
    std::snprintf(e.text.text, sizeof e.text.text, "75");
    events.handle(e, game);
    // The key pressed before the dialog opened is still released in the game.
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_a;
    events.handle(e, game);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    events.handle(e, game);
    game.input().latch();
    EXPECT_FALSE(game.input().pressed('J'));
    EXPECT_FALSE(game.input().pressed(rt::key::Enter));
    // If the dialog swallowed this release, A would stay held in the game.
    EXPECT_TRUE(game.input().released('A'));
    EXPECT_FALSE(services.dialog_open());

    // The typed text, after its edits, reaches the game as the dialog's reply.
    ASSERT_TRUE(events.pump(game));
    game.step(1.0 / 60, false);
    const ReplyCatcher* catcher = game.first<ReplyCatcher>();
    ASSERT_NE(catcher, nullptr);
    EXPECT_EQ(catcher->id, id);
    EXPECT_TRUE(catcher->ok);
    EXPECT_EQ(catcher->text, "75");
}

// While the dialog is open it holds the pointer too: a click under it never
// reaches the game. Its buttons answer it, and a change of screen cancels it.
TEST_F(SdlBackend, TheDialogHoldsThePointerAndEndsByItsButtonsOrAChangeOfScreen) {
    enum class End { Ok, Cancel, OkPressLeftOff, ScreenChange };
    struct Case {
        End end;
        bool open_after, ok;
        const char* text;
    };
    // A cancelled dialog replies with false and an empty text, while the row still open afterwards
    // leaves the catcher's starting "none".
    const Case cases[] = {
        {End::Ok, false, true, "75"},
        {End::Cancel, false, false, ""},
        {End::OkPressLeftOff, true, false, "none"},  // pressed on OK, released off it
        {End::ScreenChange, false, false, ""},
    };
    for (const Case& c : cases) {
        // A new game for each row, so no reply, held button or open dialog carries over from the
        // row before.
        DialogGame g(*window_, *renderer_, dir_.string());
        rt::Game& game = g.game;
        rt::SdlServices& services = g.services;
        rt::EventPump& events = g.events;
        // The window maps 1:1 onto the canvas.
        SDL_SetWindowSize(window_->handle(), 720, 1600);
        auto button = [&](Uint32 type, int x, int y) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            events.handle(e, game);
        };
        const int id = services.show_text_dialog("Calibration", "75");
        button(SDL_MOUSEBUTTONDOWN, 360, 300);  // over the game, outside the dialog
        button(SDL_MOUSEBUTTONUP, 360, 300);
        // Latched while the dialog is open, to show that neither half of the outside click got
        // through and that it did not close the dialog.
        game.input().latch();
        EXPECT_FALSE(game.input().pointer_pressed(rt::PointerButton::Primary));
        EXPECT_FALSE(game.input().pointer_released(rt::PointerButton::Primary));
        EXPECT_TRUE(services.dialog_open());
        switch (c.end) {
            case End::Ok:
                button(SDL_MOUSEBUTTONDOWN, 500, 970), button(SDL_MOUSEBUTTONUP, 500, 970);
                break;
            case End::Cancel:
                button(SDL_MOUSEBUTTONDOWN, 220, 970), button(SDL_MOUSEBUTTONUP, 220, 970);
                break;
            case End::OkPressLeftOff:
                // The release lies 230 px below the press, outside the button, so it must not
                // count as a click and the dialog stays open.
                button(SDL_MOUSEBUTTONDOWN, 500, 970), button(SDL_MOUSEBUTTONUP, 500, 1200);
                break;
            case End::ScreenChange:
                game.restart_screen();
                game.step(1.0 / 60, false);
                break;
        }
        EXPECT_EQ(services.dialog_open(), c.open_after);
        // A second latch, for the buttons' own clicks: they too stay with the dialog.
        game.input().latch();
        EXPECT_FALSE(game.input().pointer_pressed(rt::PointerButton::Primary));
        ASSERT_TRUE(events.pump(game));
        game.step(1.0 / 60, false);
        const ReplyCatcher* catcher = game.first<ReplyCatcher>();
        ASSERT_NE(catcher, nullptr);
        // With no reply the id keeps its starting 0, so it is compared only where the dialog
        // closed.
        if (!c.open_after) {
            EXPECT_EQ(catcher->id, id);
        }
        EXPECT_EQ(catcher->ok, c.ok);
        EXPECT_EQ(catcher->text, c.text);
    }
}

// Letters give their upper-case code, so SDLK_a, 97, becomes 65. Enter has one code on the main
// keys and the keypad, the back key counts as Escape, both Alt keys share 18, and keys outside the
// mapping give -1.
TEST(GameKeyCode, MapsTheKeysTheGameKnows) {
    const struct {
        SDL_Keycode sym;
        int code;
    } cases[] = {{SDLK_a, 'A'},       {SDLK_z, 'Z'},       {SDLK_0, '0'},     {SDLK_9, '9'},
                 {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_AC_BACK, 27},
                 {SDLK_BACKSPACE, 8}, {SDLK_SPACE, 32},    {SDLK_LALT, 18},   {SDLK_RALT, 18},
                 {SDLK_F1, -1},       {SDLK_LSHIFT, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(rt::game_key_code(c.sym), c.code) << SDL_GetKeyName(c.sym);
}

TEST(Letterbox, MapsWindowPointsOntoTheCanvas) {
    const struct {
        // The scale is the smaller of width / 720 and height / 1600, and the spare room is split
        // evenly. For 1600 x 800 that is 0.5 with side bars of 620; for 720 x 3200 it is 1 with
        // bars of 800 above and below. Points in the bars are not clamped: (0 - 620) / 0.5 =
        // -1240.
        double win_w, win_h, wx, wy, cx, cy;
    } cases[] = {
        // Wide window: the canvas is 400 x 800... scaled by 0.5, centred with side bars.
        {1600, 800, 620, 0, 0, 0},
        {1600, 800, 980, 800, 720, 1600},
        {1600, 800, 800, 400, 360, 800},
        {1600, 800, 0, 0, -1240, 0},        // in the left bar
        {1600, 800, 1600, 400, 1960, 800},  // in the right bar
        // Tall window: full width, bars above and below.
        {720, 3200, 0, 800, 0, 0},
        {720, 3200, 720, 2400, 720, 1600},
        {720, 3200, 360, 0, 360, -800},     // in the top bar
        {720, 3200, 360, 3200, 360, 2400},  // in the bottom bar
        // Exactly the canvas's aspect: no bars, a plain scale.
        {360, 800, 180, 200, 360, 400},
    };
    for (const auto& c : cases) {
        double cx = 0, cy = 0;
        rt::Letterbox::fit(c.win_w, c.win_h).to_canvas(c.wx, c.wy, cx, cy);
        EXPECT_DOUBLE_EQ(cx, c.cx) << c.win_w << "x" << c.win_h << " at " << c.wx << "," << c.wy;
        EXPECT_DOUBLE_EQ(cy, c.cy) << c.win_w << "x" << c.win_h << " at " << c.wx << "," << c.wy;
    }
}

}  // namespace
