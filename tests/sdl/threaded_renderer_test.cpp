// Drawing through the render thread: the frame recorded on the step thread
// and rasterised on the render thread comes out as drawing directly would,
// and what the step thread must know at once it knows at once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/headless/sim_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/threaded_renderer.h"
#include "runtime/assets.h"
#include "runtime/game.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own window and a direct renderer built on it. A test that wants the render
// thread makes a ThreadedRenderer over both as a local, so it is gone before TearDown takes away
// what it refers to.
class Threaded : public ::testing::Test {
protected:
    // SDL reads these variables when its subsystems start, so they are set once before any test
    // makes a window.
    static void SetUpTestSuite() {
#ifndef _WIN32
        // Windows' offscreen driver needs EGL; there the windows driver draws.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // A failed assertion here keeps the test body from running, but TearDown still runs, which is
    // harmless because resetting an empty unique_ptr does nothing.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(assets_.load(ZORVANE_ASSET_DIR, error)) << error;
        // The process id keeps two runs at the same time out of each other's folder. Tests within
        // one run reuse the name, as TearDown removes the folder after each.
        dir_ = fs::temp_directory_path() / ("zorvane_threaded_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        window_ = std::make_unique<rt::SdlWindow>();
        ASSERT_TRUE(window_->ok()) << window_->error();
        gl_ = std::make_unique<rt::SdlRenderer>(*window_);
        ASSERT_TRUE(gl_->ok()) << gl_->error();
    }
    void TearDown() override {
        // The renderer was built on the window, so it goes first.
        gl_.reset();
        window_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A shaded surface, a sprite, text and rectangles; `surface` made before the frame.
    void scene(rt::Renderer& r) {
        // Taking the base Renderer lets both renderers run exactly the same calls. The surface is
        // filled before begin_frame, and target 0 is restored so that the frame's own drawing does
        // not land in it.
        const int surface = r.surface_create(200, 200);
        r.set_target(surface);
        r.clear(rt::kWhite, 1);
        // The surface ends up white for x below 100 and black from there on, which gives the
        // contrast shader both extremes to work on.
        r.draw_rect(100, 0, 199, 199, rt::kBlack, 1, false);
        r.set_target(0);
        r.begin_frame(rt::make_color(20, 40, 60));
        r.draw_sprite(*assets_.sprite("spr_pause"), 0, 600, 100, 1, 1, 0, rt::kWhite, 1);
        r.draw_rect(500, 400, 599, 479, rt::make_color(255, 128, 0), 1, true);
        r.draw_text(*assets_.font("Down_Hill"), "Zorvane#Tap", 360, 800, 1, 1, 0,
                    rt::HAlign::Center, rt::VAlign::Middle, rt::kWhite, 1);
        EXPECT_TRUE(r.shader_set(assets_.shaders().front()));
        // These values are locals that end with this function, so a renderer that draws later has
        // to keep its own copy of them.
        const float res[2] = {720, 1600}, contrast = 0.8f;
        r.shader_uniform("resolution", res, 2);
        r.shader_uniform("contrast_amount", &contrast, 1);
        r.draw_surface(surface, 260, 1250, rt::kWhite, 1);
        r.shader_reset();
        r.end_frame();
    }

    // Returns the raw pixels, or an empty string when the image cannot be loaded; callers check
    // for that, since two missing images would otherwise compare equal.
    std::string read(const fs::path& png) {
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (!loaded) return "";
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so a pixel
        // starts at four times its index.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::string pixels(static_cast<const char*>(s->pixels), s->pitch * s->h);
        SDL_FreeSurface(s);
        return pixels;
    }

    rt::AssetStore assets_;
    fs::path dir_;
    std::unique_ptr<rt::SdlWindow> window_;
    std::unique_ptr<rt::SdlRenderer> gl_;
};

TEST_F(Threaded, DrawsTheRecordedFrameAsDrawingDirectlyWould) {
    scene(*gl_);
    ASSERT_TRUE(gl_->screenshot((dir_ / "direct.png").string()));
    // The surface made by the direct pass is dropped so that the threaded pass starts without it.
    gl_->discard_all_surfaces();
    {
        rt::ThreadedRenderer threaded(*window_, *gl_);
        scene(threaded);
        ASSERT_TRUE(threaded.screenshot((dir_ / "threaded.png").string()));
        // The screenshot has already needed the recorded frame, so the count is read without
        // wait_idle.
        EXPECT_EQ(threaded.frames_presented(), 1);
    }
    const std::string direct = read(dir_ / "direct.png"), threaded = read(dir_ / "threaded.png");
    ASSERT_FALSE(direct.empty());
    // Comparing inside EXPECT_TRUE makes a mismatch print one line instead of both pixel buffers.
    EXPECT_TRUE(direct == threaded) << "the two frames differ";
}

TEST_F(Threaded, AnswersSurfacesAndShadersOnTheStepThread) {
    rt::ThreadedRenderer r(*window_, *gl_);
    // None of the answers down to the shader checks is preceded by a frame or by wait_idle, so
    // they have to be right as soon as each call returns.
    const int a = r.surface_create(64, 64), b = r.surface_create(64, 64);
    EXPECT_NE(a, b);
    EXPECT_TRUE(r.surface_exists(a));
    r.surface_free(a);
    EXPECT_FALSE(r.surface_exists(a));
    EXPECT_TRUE(r.surface_exists(b));
    r.discard_all_surfaces();
    EXPECT_FALSE(r.surface_exists(b));
    EXPECT_TRUE(r.shader_set(assets_.shaders().front()));
    // No such file is ever written to the folder, so shader_set has to report the failure in its
    // return value.
    const rt::ShaderAsset broken{"shd_missing", (dir_ / "missing.frag").string()};
    EXPECT_FALSE(r.shader_set(broken));
    // Made again after the loss, and drawn with, in a frame of its own.
    const int c = r.surface_create(64, 64);
    EXPECT_TRUE(r.surface_exists(c));
    r.begin_frame(rt::kBlack);
    r.draw_surface(c, 0, 0, rt::kWhite, 1);
    r.end_frame();
    // Presenting happens on the render thread, so the count is settled only after this wait.
    r.wait_idle();
    EXPECT_TRUE(r.ready());
    EXPECT_EQ(r.frames_presented(), 1);
}

TEST_F(Threaded, TheOverlayIsRecordedOnTheStepThreadOverTheFrame) {
    rt::ThreadedRenderer r(*window_, *gl_);
    // A default id belongs to no thread, so the check below also fails if the overlay never ran.
    std::thread::id ran_on;
    r.set_overlay([&] {
        ran_on = std::this_thread::get_id();
        r.draw_rect(0, 0, 100, 100, rt::make_color(255, 0, 0), 1, false);
    });
    r.begin_frame(rt::kBlack);
    r.draw_rect(0, 0, 100, 100, rt::kWhite, 1, false);
    r.end_frame();
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    ASSERT_TRUE(r.screenshot((dir_ / "overlay.png").string()));
    const std::string px = read(dir_ / "overlay.png");
    // Pixel (50, 50) of a 720-wide image has index 720 * 50 + 50 = 36050 and starts at byte
    // 144200. Both rectangles cover it: white underneath would leave green and blue at 255, so
    // zeros there show the overlay was drawn last.
    ASSERT_GE(px.size(), 4u * (720 * 50 + 50) + 3);
    const auto* p = reinterpret_cast<const unsigned char*>(px.data()) + 4 * (720 * 50 + 50);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(Threaded, EventsWaitForTheStepTheirStampFallsIn) {
    rt::ThreadedRenderer renderer(*window_, *gl_);
    rt::SdlServices services(renderer, nullptr);
    rt::EventPump events(*window_, renderer, services);
    rt::AssetStore none;
    rt::IniStore ini(dir_.string());
    rt::SimulatedAudio audio;
    rt::Game game(renderer, audio, services, none, ini);
    SDL_PumpEvents();
    // Events from opening the window are pumped in and thrown away, or they would add to the
    // queued count.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (Uint32 stamp : {1000u, 1005u, 1003u}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = stamp == 1000 ? SDLK_a : stamp == 1005 ? SDLK_b : SDLK_c;
        e.common.timestamp = stamp;
        // SDL_PushEvent would overwrite the timestamp with the current tick; adding through
        // SDL_PeepEvents keeps the chosen one.
        SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
    }
    // Stamps in seconds; one out of order is taken as late as the one before it.
    events.collect([](Uint32 ms) { return ms / 1000.0; }, 2.0);
    EXPECT_EQ(events.queued(), 3u);
    // Only A, at 1.000, is due by 1.004. C is stamped 1.003 but follows B, so it counts as 1.005
    // and waits too.
    events.deliver(1.004, game);
    game.input().latch();
    EXPECT_TRUE(game.input().pressed('A'));
    EXPECT_FALSE(game.input().pressed('B'));
    EXPECT_EQ(events.queued(), 2u);
    // The limit is inclusive: events at exactly 1.005 are delivered.
    events.deliver(1.005, game);
    game.input().latch();
    EXPECT_TRUE(game.input().pressed('B'));
    EXPECT_TRUE(game.input().pressed('C'));
    EXPECT_EQ(events.queued(), 0u);
}

}  // namespace
