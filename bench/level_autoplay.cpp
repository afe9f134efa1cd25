// Plays a whole level on autoplay in the headless runtime at 900 steps per
// second and prints how many times faster than real time it ran, for the
// longest chart and the shortest, so the cost per step can be compared.
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/catalogue.h"
#include "game/game_setup.h"
#include "core/state.h"
#include "platform/headless/headless_platform.h"

namespace {

struct Run {
    long steps = 0;
    double wall = 0;
    double progree = 0;
};

Run play(int level, const std::string& save_dir) {
    rt::HeadlessPlatform p(ZORVANE_ASSET_DIR, save_dir);
    zv::state() = zv::GameState{};
    p.game->random().fix_seed(1);
    zv::register_game(*p.game);
    zv::GameState& g = zv::state();
    g.nivel = level;
    zv::Canciones();
    g.hack = 1;
    p.game->start_at("Niveles");
    Run r;
    const auto t0 = std::chrono::steady_clock::now();
    // A 60 Hz display shows every 15th step of 900.
    while (p.game->on_screen("Niveles") && r.steps < 20'000'000) {
        p.game->step(1.0 / 900, r.steps % 15 == 0);
        ++r.steps;
        // The song selection's captions reset it on entry; keep the level's count.
        if (p.game->on_screen("Niveles")) r.progree = g.progree;
    }
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

}  // namespace

int main() {
    const std::string dir =
        (std::filesystem::temp_directory_path() / "zorvane-bench-level").string();
    std::filesystem::create_directories(dir);
    for (int level : {40, 1}) {
        const Run r = play(level, dir);
        const double played = r.steps / 900.0;
#ifdef _WIN32
        PROCESS_MEMORY_COUNTERS pmc{};
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        const long peak_kib = static_cast<long>(pmc.PeakWorkingSetSize / 1024);
#else
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        const long peak_kib = ru.ru_maxrss;
#endif
        std::printf(
            "level %2d: %ld steps (%.1f s of play), %g of %d notes, %.2f s wall, %.0fx real "
            "time, %.2f us/step, peak memory %ld KiB\n",
            level, r.steps, played, r.progree, zv::entry_count(level) - 1, r.wall, played / r.wall,
            r.wall / r.steps * 1e6, peak_kib);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
