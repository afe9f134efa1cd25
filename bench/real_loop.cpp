// The real loop on the SDL backend (offscreen GL, the mixer's dummy device),
// with each presented frame held for a given cost, as a display-bound swap
// or a slow GPU would: on a menu, then through a whole level on autoplay.
//   bench_real_loop [--frame-cost MS]... [--menu-seconds S] [--level N] [--level-seconds S]
// Prints for each frame cost: steps per second held, the longest step in game
// time, the step thread's CPU time as a share of one core, frames and pumps
// per second with the longest gap between pumps,
// and on the level the music's drift from the level's time.
#include "platform/sdl/real_loop.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/probes.h"
#include "game/game_setup.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/threaded_renderer.h"
#include "runtime/game.h"

namespace {

double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Figures {
    long steps = 0, frames = 0;
    double wall = 0, cpu = 0;
    double longest_step = 0, rate = 0;
    std::vector<double> drift;  // while following the music, after its first second
    long score = -1;
    double music = 0, music_wall = 0;  // music taken by the device, over that much wall time
    long pumps = 0;
    double last_pump = -1;
    std::vector<double> pump_gaps;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// One run on a fresh window and game: `level` 0 for the song selection menu.
Figures run(double frame_cost, int level, double seconds) {
    rt::SdlWindow window;
    if (!window.ok()) std::fprintf(stderr, "%s\n", window.error().c_str()), std::exit(1);
    rt::SdlRenderer gl(window);
    if (!gl.ok()) std::fprintf(stderr, "%s\n", gl.error().c_str()), std::exit(1);
    rt::ThreadedRenderer renderer(window, gl);
    renderer.set_frame_cost(frame_cost);
    auto audio = rt::make_audio();
    rt::SdlServices services(renderer, nullptr);
    // A fresh save folder, apart from any other run's.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("bench_real_loop_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    Figures f;
    {
        rt::HeadlessPlatform platform(ZORVANE_ASSET_DIR, dir.string(), &renderer, audio.get(),
                                      &services);
        rt::Game& game = *platform.game;
        zv::register_game(game);
        rt::EventPump events(window, renderer, services);
        auto* device = dynamic_cast<rt::SdlAudio*>(audio.get());
        if (!device) std::fprintf(stderr, "no sound device\n"), std::exit(1);
        rt::RealLoop loop(game, window, renderer, events, device);
        loop.follow_music_when([&game] { return game.on_screen("Niveles"); });
        game.start();
        const std::string screen = level > 0 ? "Niveles" : "rm_menu";
        if (level > 0) {
            zv::set_field("nivel", std::to_string(level));
            zv::set_field("dificultad", "\"INSANE\"");
            zv::set_field("gamemodes", "2");
            zv::set_field("hack", "1");
            zv::Albunes();
            zv::Canciones();
        }
        game.start_at(screen);
        double followed_since = -1;
        loop.after_step([&](double due) {
            if (game.screen_name() != screen) return;
            ++f.steps;
            f.rate = game.rate();
            f.longest_step = std::max(f.longest_step, game.delta_time());
            if (!loop.following_music()) return;
            if (followed_since < 0) followed_since = due;
            if (due - followed_since > 1) f.drift.push_back(loop.music_drift());
        });
        double music0 = -1, music_wall0 = 0;
        unsigned long long epoch = 0;
        loop.before_pump([&](double now) {
            if (game.screen_name() == screen) {
                if (f.last_pump >= 0) f.pump_gaps.push_back(now - f.last_pump);
                f.last_pump = now;
                ++f.pumps;
            }
            const rt::MusicPosition p = device->music_position();
            if (!p.advancing || p.callbacks < 2) return;
            if (music0 < 0 || p.epoch != epoch) music0 = p.position, music_wall0 = p.taken_at;
            epoch = p.epoch;
            f.music = p.position - music0;
            f.music_wall = p.taken_at - music_wall0;
        });
        const double wall0 = rt::RealLoop::now(), cpu0 = thread_cpu_seconds();
        const long frames0 = renderer.frames_presented();
        const rt::RealLoopResult r =
            loop.run([&] { return game.screen_name() != screen; }, seconds);
        f.wall = rt::RealLoop::now() - wall0;
        f.cpu = thread_cpu_seconds() - cpu0;
        renderer.wait_idle();
        f.frames = renderer.frames_presented() - frames0;
        (void)r;
        std::string score;
        if (level > 0 && zv::get_field("puntaje", score)) f.score = std::atol(score.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return f;
}

void print(const char* what, double cost_ms, const Figures& f) {
    const double steps_per_s = static_cast<double>(f.steps) / f.wall;
    std::printf(
        "%-6s cost %4.0f ms  steps/s %8.2f (%+.2f%% of %.0f)  longest step %.6f s"
        " (1/rate %.6f)  cpu %5.1f%%  frames/s %5.1f",
        what, cost_ms, steps_per_s, (steps_per_s / f.rate - 1) * 100, f.rate, f.longest_step,
        1 / f.rate, f.cpu / f.wall * 100, static_cast<double>(f.frames) / f.wall);
    std::printf("  pumps/s %.0f gap ms: p50 %.2f p99 %.2f max %.2f",
                static_cast<double>(f.pumps) / f.wall, percentile(f.pump_gaps, 0.5) * 1e3,
                percentile(f.pump_gaps, 0.99) * 1e3, percentile(f.pump_gaps, 1.0) * 1e3);
    if (!f.drift.empty()) {
        std::vector<double> mag;
        for (double d : f.drift) mag.push_back(std::fabs(d));
        std::printf("  drift ms: p50 %.2f p99 %.2f max %.2f over %.0f s",
                    percentile(mag, 0.5) * 1e3, percentile(mag, 0.99) * 1e3,
                    percentile(mag, 1.0) * 1e3, f.wall);
    }
    if (f.music_wall > 0 && !f.drift.empty()) {
        // On the level the steps follow the device, so its clock is theirs.
        const double device = f.music / f.music_wall;
        std::printf("  device clock %+.2f%% of wall: steps per device second %.2f (%+.2f%%)",
                    (device - 1) * 100, steps_per_s / device,
                    (steps_per_s / device / f.rate - 1) * 100);
    }
    if (f.score >= 0) std::printf("  score %ld", f.score);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // Windows' offscreen driver needs EGL; there the windows driver draws.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<double> costs;
    double menu_seconds = 10, level_seconds = 0;
    int level = 8;  // three minutes of music
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--frame-cost") && more) {
            costs.push_back(std::atof(argv[++i]));
        } else if (!std::strcmp(argv[i], "--menu-seconds") && more) {
            menu_seconds = std::atof(argv[++i]);
        } else if (!std::strcmp(argv[i], "--level") && more) {
            level = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--level-seconds") && more) {
            level_seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: bench_real_loop [--frame-cost MS]... [--menu-seconds S]"
                         " [--level N] [--level-seconds S]\n");
            return 2;
        }
    }
    if (costs.empty()) costs = {0, 8, 17, 33};
    for (double ms : costs) {
        if (menu_seconds > 0) print("menu", ms, run(ms / 1000, 0, menu_seconds));
        if (level > 0) print("level", ms, run(ms / 1000, level, level_seconds));
    }
    return 0;
}
