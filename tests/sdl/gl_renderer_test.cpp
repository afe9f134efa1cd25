// The GL renderer draws each quad the cheapest way that gives the same
// pixels; these pictures would come out wrong if a shortcut were taken where
// it does not hold.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace fs = std::filesystem;

namespace {

// Draws tiny generated pictures through the real SdlRenderer and compares single pixels of the
// result. The path is the same in each test: sprite() writes a PNG, the draw calls run between
// begin_frame and end_frame, shown() saves the frame and loads it back, and at() reads from it.
// Backgrounds contrast with the pictures, so a wrong blend, a stale surface or a missing draw
// shows up in at least one channel. The window must exist before the renderer and outlive it, and
// the test frees each loaded picture.
struct Rgb {
    int r, g, b;
};

class GlRenderer : public ::testing::Test {
protected:
    // Runs once, before the first window: SDL reads the driver's name when it starts video, so a
    // later change would come too late.
    static void SetUpTestSuite() {
#ifndef _WIN32
        // Windows' offscreen driver needs EGL; there the windows driver draws.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
    }

    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zorvane_gl_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        window_ = std::make_unique<rt::SdlWindow>();
        ASSERT_TRUE(window_->ok()) << window_->error();
        r_ = std::make_unique<rt::SdlRenderer>(*window_);
        ASSERT_TRUE(r_->ok()) << r_->error();
    }

    void TearDown() override {
        // The renderer goes first because it was built on the window. The error_code form keeps a
        // failed clean-up from throwing.
        r_.reset();
        window_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A one-frame sprite of the given RGBA texels, `w` wide.
    rt::Sprite sprite(const std::string& name, int w, int h, std::initializer_list<Uint32> rgba) {
        // This format packs red into the top byte, so a literal reads as red, green, blue, alpha
        // whatever the machine's byte order.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
        auto* px = static_cast<Uint32*>(s->pixels);
        int i = 0;
        // The pitch is in bytes and may include padding, hence the division by 4. With w = 2,
        // value 3 goes to row 1, column 1. The list must not hold more than w * h values, or the
        // write leaves the picture.
        for (Uint32 v : rgba) px[(i / w) * (s->pitch / 4) + i % w] = v, ++i;
        rt::Sprite sp;
        sp.name = name;
        sp.file = (dir_ / (name + ".png")).string();
        IMG_SavePNG(s, sp.file.c_str());
        SDL_FreeSurface(s);
        sp.width = w;
        sp.height = h;
        return sp;
    }

    // The frame just shown, as the screenshot saves it.
    SDL_Surface* shown() {
        const std::string path = (dir_ / "shot.png").string();
        EXPECT_TRUE(r_->screenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return nullptr;
        // Fixes the bytes as red, green, blue, alpha in memory, whatever the PNG was loaded as;
        // at() depends on this order. The caller frees the result.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }

    static Rgb at(SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    fs::path dir_;
    std::unique_ptr<rt::SdlWindow> window_;
    std::unique_ptr<rt::SdlRenderer> r_;
};

void expect_near(Rgb got, Rgb want, int tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// The last byte is opacity: 0x80 is 128 of 255, about half. kClear keeps its white channels, so a
// draw that ignored opacity would show white.
constexpr Uint32 kBlackTexel = 0x000000FF, kWhiteTexel = 0xFFFFFFFF, kHalfWhite = 0xFFFFFF80,
                 kClear = 0xFFFFFF00;
const rt::Color kRed = rt::make_color(255, 0, 0);

TEST_F(GlRenderer, EachQuadGivesThePixelsOfALinearBlendedDraw) {
    const rt::Sprite pair = sprite("pair", 2, 1, {kBlackTexel, kWhiteTexel});
    const rt::Sprite soft = sprite("soft", 1, 1, {kHalfWhite});
    const rt::Sprite clear = sprite("clear", 1, 1, {kClear});
    rt::SdlRenderer& r = *r_;
    r.begin_frame(kRed);
    // Texels on whole pixels: each pixel is its texel.
    r.draw_sprite(pair, 0, 100, 100, 1, 1, 0, rt::kWhite, 1);
    // Half a pixel off: each pixel blends two texels.
    r.draw_sprite(pair, 0, 200.5, 100, 1, 1, 0, rt::kWhite, 1);
    // Stretched: the texels blend across the middle.
    r.draw_sprite(pair, 0, 300, 100, 8, 1, 0, rt::kWhite, 1);
    // Opaque picture at half opacity blends; translucent texels blend even at full opacity.
    r.draw_sprite(pair, 0, 400, 100, 1, 1, 0, rt::kWhite, 0.5);
    r.draw_sprite(soft, 0, 500, 100, 1, 1, 0, rt::kWhite, 1);
    // Nothing to show: a transparent picture, opacity 0.
    r.draw_sprite(clear, 0, 600, 100, 4, 4, 0, rt::kWhite, 1);
    r.draw_sprite(pair, 0, 650, 100, 1, 1, 0, rt::kWhite, 0);
    // Partly outside the screen layer: the inside part shows.
    r.draw_sprite(pair, 0, -1, 200, 1, 1, 0, rt::kWhite, 1);
    // The canvas is 720 wide, so only texel 0, black, lands on column 719; in the draw before,
    // texel 0 falls at -1 and the white texel 1 shows in column 0.
    r.draw_sprite(pair, 0, 719, 200, 1, 1, 0, rt::kWhite, 1);
    r.end_frame();

    SDL_Surface* s = shown();
    ASSERT_NE(s, nullptr);
    expect_near(at(s, 100, 100), {0, 0, 0}, 0, "texel 0 on its pixel");
    expect_near(at(s, 101, 100), {255, 255, 255}, 0, "texel 1 on its pixel");
    // The picture spans 200.5 to 202.5, so pixel 201 lies halfway between the texels' centres and
    // comes out near 128; snapping to one texel would give 0 or 255.
    const Rgb half_off = at(s, 201, 100);
    EXPECT_GT(half_off.r, 60) << "half a pixel off blends";
    EXPECT_LT(half_off.r, 195) << "half a pixel off blends";
    int greys = 0;
    // Texel centres fall at 304 and 312, and the 8 pixels between climb by about 32 each; six of
    // them land within the limits, and unfiltered texels would give none.
    for (int x = 300; x < 316; ++x) greys += at(s, x, 100).r > 40 && at(s, x, 100).r < 215;
    EXPECT_GE(greys, 4) << "a stretched picture is filtered";
    expect_near(at(s, 400, 100), {128, 0, 0}, 2, "black at half opacity over red");
    expect_near(at(s, 401, 100), {255, 128, 128}, 2, "white at half opacity over red");
    expect_near(at(s, 500, 100), {255, 128, 128}, 2, "translucent texel over red");
    for (int x = 600; x < 604; ++x) expect_near(at(s, x, 100), {255, 0, 0}, 0, "clear picture");
    expect_near(at(s, 650, 100), {255, 0, 0}, 0, "opacity 0");
    expect_near(at(s, 0, 200), {255, 255, 255}, 0, "inside part at the left edge");
    expect_near(at(s, 719, 200), {0, 0, 0}, 0, "inside part at the right edge");
    SDL_FreeSurface(s);
}

TEST_F(GlRenderer, TheScreenLayerKeepsItsBoundsAfterASmallSurface) {
    const rt::Sprite pair = sprite("pair", 2, 1, {kWhiteTexel, kWhiteTexel});
    rt::SdlRenderer& r = *r_;
    const int small = r.surface_create(16, 16);
    ASSERT_GT(small, 0);
    r.begin_frame(rt::kBlack);
    r.set_target(small);
    r.draw_sprite(pair, 0, 4, 4, 1, 1, 0, rt::kWhite, 1);
    // Outside the 16 x 16 surface, well inside the screen layer.
    r.set_target(0);
    r.draw_sprite(pair, 0, 300, 300, 1, 1, 0, rt::kWhite, 1);
    r.draw_surface(small, 500, 500, rt::kWhite, 1);
    r.end_frame();
    SDL_Surface* s = shown();
    ASSERT_NE(s, nullptr);
    expect_near(at(s, 300, 300), {255, 255, 255}, 0, "drawn on the screen layer");
    expect_near(at(s, 504, 504), {255, 255, 255}, 0, "drawn into the surface");
    SDL_FreeSurface(s);
}

TEST_F(GlRenderer, ARemadeSurfaceStartsClearWhateverItsFramebufferHeld) {
    rt::SdlRenderer& r = *r_;
    struct Case {
        int w, h;
        const char* what;
    };
    // The same size takes over the freed framebuffer; another size does not.
    for (const Case c : {Case{64, 64, "same size"}, Case{64, 32, "another size"}}) {
        const int first = r.surface_create(64, 64);
        ASSERT_GT(first, 0);
        r.set_target(first);
        // Red is left in the framebuffer before it is freed; if the next surface took it over
        // uncleared, red would cover the green background.
        r.clear(kRed, 1);
        r.set_target(0);
        r.surface_free(first);
        EXPECT_FALSE(r.surface_exists(first));

        const int again = r.surface_create(c.w, c.h);
        ASSERT_GT(again, 0);
        // A new id even for a reused framebuffer, so an old id cannot reach the new surface.
        EXPECT_NE(again, first) << c.what;
        r.begin_frame(rt::make_color(0, 255, 0));
        r.draw_surface(again, 0, 0, rt::kWhite, 1);
        r.end_frame();
        SDL_Surface* s = shown();
        ASSERT_NE(s, nullptr);
        expect_near(at(s, 10, 10), {0, 255, 0}, 0, c.what);
        SDL_FreeSurface(s);
        r.surface_free(again);
    }
}

TEST_F(GlRenderer, PreloadingLeavesTheNextFrameAsItWouldBe) {
    rt::AssetStore assets;
    std::string error;
    if (!assets.load(ZORVANE_ASSET_DIR, error)) GTEST_SKIP() << error;
    const rt::Sprite pair = sprite("pair", 2, 1, {kBlackTexel, kWhiteTexel});
    rt::SdlRenderer& r = *r_;
    // Made before the preload, so the frame also shows that loading leaves an existing surface
    // usable.
    const int surface = r.surface_create(32, 32);
    r.preload(assets);
    r.begin_frame(rt::make_color(20, 40, 60));
    r.set_target(surface);
    r.clear(rt::kWhite, 1);
    r.set_target(0);
    r.draw_sprite(pair, 0, 100, 100, 1, 1, 0, rt::kWhite, 1);
    r.draw_surface(surface, 200, 200, rt::kWhite, 0.5);
    r.draw_text(*assets.default_font(), "0", 400, 400, 1, 1, 0, rt::HAlign::Left, rt::VAlign::Top,
                rt::kWhite, 1);
    r.end_frame();
    SDL_Surface* s = shown();
    ASSERT_NE(s, nullptr);
    expect_near(at(s, 5, 5), {20, 40, 60}, 0, "background");
    expect_near(at(s, 101, 100), {255, 255, 255}, 0, "sprite");
    // Half of white adds 127.5 to half of 20, 40 and 60, which gives 138, 148 and 158.
    expect_near(at(s, 210, 210), {138, 148, 158}, 2, "surface at half opacity");
    int bright = 0;
    for (int y = 400; y < 460; ++y)
        for (int x = 400; x < 440; ++x) bright += at(s, x, y).r > 200;
    EXPECT_GT(bright, 20) << "a preloaded glyph";
    SDL_FreeSurface(s);
}

}  // namespace
