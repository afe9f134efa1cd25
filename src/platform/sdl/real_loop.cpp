#include "platform/sdl/real_loop.h"

#include <SDL.h>

#include "platform/sdl/sdl_events.h"
#include "runtime/game.h"

namespace rt {

namespace {
constexpr double kResyncBehind = 0.1;   // further behind than this, the schedule starts afresh
constexpr double kSpinWindow = 0.0015;  // below this, SDL_Delay is too coarse to trust
}  // namespace

RealLoopResult run_real_loop(Game& game, SdlWindow& window, EventPump& events,
                             const RealLoopOptions& options) {
    const Uint64 origin = SDL_GetPerformanceCounter();
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - origin) * tick; };
    const double frame_interval = 1.0 / window.refresh_rate();

    RealLoopResult result;
    double next_step = now();
    double last_step = -1, last_frame = -1e9;
    while (!game.ended()) {
        const double rate = game.rate() > 0 ? game.rate() : 60;
        double t = now();
        if (next_step - t > kSpinWindow)
            SDL_Delay(static_cast<Uint32>((next_step - t - kSpinWindow) * 1000));
        while ((t = now()) < next_step) {
        }
        if (t - next_step > kResyncBehind) next_step = t;
        next_step += 1.0 / rate;
        if (options.max_seconds > 0 && t >= options.max_seconds) break;

        if (!events.pump(game)) break;
        const double dt = last_step < 0 ? 1.0 / rate : t - last_step;
        last_step = t;
        // Half a step of slack, so a frame due exactly on this step is not put off by jitter.
        const bool rasterise = t - last_frame >= frame_interval - 0.5 / rate;
        if (rasterise) last_frame = t, ++result.frames;
        if (options.step_times) options.step_times->push_back(t);
        game.step(dt, rasterise);
        ++result.steps;
    }
    result.seconds = now();
    return result;
}

}  // namespace rt
