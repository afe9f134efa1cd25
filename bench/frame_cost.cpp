// What one shown frame costs on the real GL renderer: the first frame of a
// level, then the frames of level 40 on autoplay and of the title screen.
// Runs offscreen (EGL); on llvmpipe set LP_NUM_THREADS=0 for the one-thread
// figure, which this sets when the environment does not say. With one
// thread all the drawing happens on this one, so its CPU time is the frame's
// cost even on a busy machine; wall time is printed beside it.
//
//   bench_frame_cost [SECONDS_OF_LEVEL]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/state.h"
#include "game/game_setup.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Cost {
    double cpu = 0, wall = 0;  // ms
};

struct Figures {
    Cost first;
    std::vector<Cost> frames;
    std::vector<Cost> renewing;  // frames in which the screen freed and remade its surface
};

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void print_spread(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
    std::printf("  %-5s mean %6.2f ms  median %6.2f  p10 %6.2f  p90 %6.2f  max %6.2f\n", what,
                sum / static_cast<double>(ms.size()), at(0.5), at(0.1), at(0.9), ms.back());
}

void print(const char* what, const Figures& f) {
    std::printf("%s: first frame %.2f ms CPU (%.2f wall); %zu frames after it:\n", what,
                f.first.cpu, f.first.wall, f.frames.size());
    if (f.frames.empty()) return;
    std::vector<double> cpu, wall;
    for (const Cost& c : f.frames) cpu.push_back(c.cpu), wall.push_back(c.wall);
    print_spread("CPU", cpu);
    print_spread("wall", wall);
    if (f.renewing.empty()) return;
    cpu.clear();
    for (const Cost& c : f.renewing) cpu.push_back(c.cpu);
    std::printf("%zu frames that remade the screen's surface:\n", f.renewing.size());
    print_spread("CPU", cpu);
}

class FrameTimer {
public:
    FrameTimer() {
        finish_ = reinterpret_cast<void(APIENTRY*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    // One step of the game, shown, until the GL work behind it is done.
    Cost shown_step(rt::Game& game, double dt) {
        const double cpu0 = thread_cpu_ms();
        const auto t0 = Clock::now();
        game.step(dt, true);
        if (finish_) finish_();
        return {thread_cpu_ms() - cpu0,
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count()};
    }

private:
    void(APIENTRY* finish_)() = nullptr;
};

// Level 40 on autoplay; every `every`th step of 900 is shown and timed.
Figures level(rt::SdlRenderer& gl, const std::string& save_dir, double seconds, int every) {
    rt::HeadlessPlatform p(ZORVANE_ASSET_DIR, save_dir, &gl);
    zv::state() = zv::GameState{};
    p.game->random().fix_seed(1);
    zv::register_game(*p.game);
    zv::GameState& g = zv::state();
    g.nivel = 40;
    zv::Canciones();
    g.hack = 1;
    p.game->start_at("Niveles");
    FrameTimer timer;
    Figures f;
    const long steps = static_cast<long>(seconds * 900);
    for (long s = 0; s < steps && p.game->on_screen("Niveles"); ++s) {
        if (s % every != 0) {
            p.game->step(1.0 / 900, false);
            continue;
        }
        const Cost c = timer.shown_step(*p.game, 1.0 / 900);
        if (s == 0)
            f.first = c;
        else
            f.frames.push_back(c);
    }
    return f;
}

// The title screen at 60 steps per second, every step shown.
Figures title(rt::SdlRenderer& gl, const std::string& save_dir, double seconds) {
    rt::HeadlessPlatform p(ZORVANE_ASSET_DIR, save_dir, &gl);
    zv::state() = zv::GameState{};
    p.game->random().fix_seed(1);
    zv::register_game(*p.game);
    p.game->start();
    FrameTimer timer;
    Figures f;
    for (int s = 0; s < seconds * 60 && p.game->on_screen("rm_valores"); ++s) {
        const int surface = p.game->view(0).surface;
        const Cost c = timer.shown_step(*p.game, 1.0 / 60);
        if (s == 0)
            f.first = c;
        else if (p.game->view(0).surface != surface)
            f.renewing.push_back(c);
        else
            f.frames.push_back(c);
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 40;
#ifndef _WIN32
    // Windows' offscreen driver needs EGL; there the windows driver draws.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
    SDL_setenv("LP_NUM_THREADS", "0", 0);
    const std::string dir =
        (std::filesystem::temp_directory_path() / "zorvane-bench-frames").string();
    std::filesystem::create_directories(dir);

    rt::SdlWindow window;
    if (!window.ok()) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return 1;
    }
    rt::SdlRenderer gl(window);
    if (!gl.ok()) {
        std::fprintf(stderr, "no renderer: %s\n", gl.error().c_str());
        return 1;
    }
    // As the game does at start-up.
    const auto t0 = Clock::now();
    {
        rt::AssetStore assets;
        std::string error;
        if (!assets.load(ZORVANE_ASSET_DIR, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        gl.preload(assets);
    }
    const double preload_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    int w = 0, h = 0;
    window.drawable_size(w, h);
    std::printf("GL renderer %s, LP_NUM_THREADS=%s, window %dx%d\n",
                reinterpret_cast<const char*>(reinterpret_cast<const GLubyte*(APIENTRY*)(GLenum)>(
                    SDL_GL_GetProcAddress("glGetString"))(GL_RENDERER)),
                std::getenv("LP_NUM_THREADS"), w, h);
    std::printf("preload at start-up: %.0f ms\n", preload_ms);

    // The level first, so its first frame finds nothing made by another screen.
    // Every 60th step: 15 shown frames per second of play keeps the run short.
    print("level 40", level(gl, dir, seconds, 60));
    print("title", title(gl, dir, 10));
    std::filesystem::remove_all(dir);
    return 0;
}
