// The real loop for ten seconds at 900 steps per second on a trivial screen:
// how many steps it holds and how regular they come.
#include "platform/sdl/real_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/game.h"
#include "runtime/ini.h"

namespace {

struct Square : rt::Object<Square> {
    static constexpr const char* type_name = "Square";
    void on_step() override { x = x >= 600 ? 0 : x + 1; }
    void on_draw_screen() override {
        rt::game().draw().rectangle(x, 700, x + 120, 820, rt::kWhite, 1, false);
    }
};

}  // namespace

int main() {
#ifndef _WIN32
    // Windows' offscreen driver needs EGL; there the windows driver draws.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::SdlWindow window;
    if (!window.ok()) return std::fprintf(stderr, "%s\n", window.error().c_str()), 1;
    rt::SdlRenderer renderer(window);
    if (!renderer.ok()) return std::fprintf(stderr, "%s\n", renderer.error().c_str()), 1;
    auto audio = rt::make_audio();
    rt::SdlServices services(renderer, nullptr);
    rt::AssetStore assets;
    rt::IniStore ini(std::filesystem::temp_directory_path().string());
    rt::Game game(renderer, *audio, services, assets, ini);
    game.add_screen({"bench", 900, rt::make_color(20, 40, 60), {rt::place<Square>(0, 0)}, nullptr});
    rt::EventPump events(window, renderer, services);
    game.start();

    std::vector<double> times;
    times.reserve(10000);
    rt::RealLoopOptions options;
    options.max_seconds = 10;
    options.step_times = &times;
    const rt::RealLoopResult r = rt::run_real_loop(game, window, events, options);
    if (times.size() < 2) return std::fprintf(stderr, "no steps\n"), 1;

    std::vector<double> intervals;
    for (std::size_t i = 1; i < times.size(); ++i) intervals.push_back(times[i] - times[i - 1]);
    std::sort(intervals.begin(), intervals.end());
    auto pct = [&](double p) {
        return intervals[std::min(
            intervals.size() - 1,
            static_cast<std::size_t>(p * static_cast<double>(intervals.size())))];
    };
    const double span = times.back() - times.front();
    std::printf("steps            %ld in %.3f s\n", r.steps, span);
    std::printf("steps/s          %.2f (target 900)\n",
                static_cast<double>(times.size() - 1) / span);
    std::printf("frames/s         %.2f (display %.0f Hz)\n", static_cast<double>(r.frames) / span,
                window.refresh_rate());
    std::printf("interval p50     %.3f ms\n", pct(0.50) * 1e3);
    std::printf("interval p99     %.3f ms\n", pct(0.99) * 1e3);
    std::printf("interval max     %.3f ms\n", intervals.back() * 1e3);
    return 0;
}
