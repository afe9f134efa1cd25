#include "platform/sdl/real_loop.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/threaded_renderer.h"
#include "runtime/game.h"

namespace rt {

namespace {
// SDL stamps events in whole milliseconds: the middle of that one is the best guess.
constexpr double kStampMiddle = 0.0005;
}  // namespace

double RealLoop::now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

RealLoop::RealLoop(Game& game, SdlWindow& window, ThreadedRenderer& renderer, EventPump& events,
                   SdlAudio* music)
    : game_(game),
      renderer_(renderer),
      events_(events),
      music_(music),
      frame_interval_(1.0 / window.refresh_rate()) {
    // Event stamps count SDL's ticks; find where tick 0 lies on our clock, at
    // the moment one tick turns into the next.
    const Uint64 first = SDL_GetTicks64();
    Uint64 t = first;
    while ((t = SDL_GetTicks64()) == first) {
    }
    tick_origin_ = now() - static_cast<double>(t) / 1000.0;
}

unsigned RealLoop::stamp_of(double seconds) const {
    const double ms = std::floor((seconds - tick_origin_) * 1000 - kStampMiddle * 1000);
    return ms < 0 ? 0 : static_cast<unsigned>(ms);
}

double RealLoop::due_time_of(double game_time) const {
    const double rate = game_.rate() > 0 ? game_.rate() : 60;
    // The next step brings the game to time() + 1/rate.
    return schedule_.next_due() + (game_time - (game_.time() + 1.0 / rate));
}

void RealLoop::follow_music(double due, double rate) {
    if (!music_) return;
    const MusicPosition p = music_->music_position();
    if (p.epoch != music_epoch_) {
        // Started, moved or resumed during the step just run: from here its
        // position and the game's time go on together.
        music_epoch_ = p.epoch;
        follower_.anchor(game_.time(), p.since);
        return;
    }
    following_ = follower_.anchored() && (!follow_when_ || follow_when_());
    if (!following_ || p.callbacks == 0 || !p.advancing) return;
    const double shift = follower_.measure(game_.time(), p.at(due), 1.0 / rate);
    // A device that went silent for longer than we would ever catch up: start over from it.
    if (std::fabs(shift) > schedule_.bound()) {
        follower_.anchor(game_.time(), p.at(due));
        return;
    }
    schedule_.shift(shift);
}

RealLoopResult RealLoop::run(const std::function<bool()>& stop, double max_seconds) {
    RealLoopResult result;
    const double start = now();
    auto rate_now = [&] { return game_.rate() > 0 ? game_.rate() : 60.0; };
    schedule_.restart(start, rate_now());
    const auto seconds_of = [this](Uint32 ticks) { return seconds_of_stamp(ticks) + kStampMiddle; };
    while (!game_.ended()) {
        double t = now();
        if (max_seconds > 0 && t - start >= max_seconds) break;
        if (!schedule_.due(t)) {
            std::this_thread::sleep_for(std::chrono::duration<double>(schedule_.next_due() - t));
            continue;
        }
        schedule_.give_up_if_far_behind(t, rate_now());
        if (before_pump_) before_pump_(t);
        events_.collect(seconds_of, t);
        // Every owed step back to back; only the last may be drawn.
        bool stopped = false;
        while (schedule_.due(t) && !game_.ended()) {
            const double rate = rate_now();
            const double due = schedule_.next_due();
            events_.deliver(due, game_);
            if (events_.quit_requested()) {
                quit_ = true;
                break;
            }
            const bool last = due + 1.0 / rate > t;
            // Half a step of slack, so a frame due exactly on this step is not put off by jitter.
            const bool draw =
                last && due - last_frame_ >= frame_interval_ - 0.5 / rate && renderer_.ready();
            if (draw) last_frame_ = due, ++result.frames;
            game_.step(1.0 / rate, draw);
            ++result.steps;
            schedule_.advance(rate);
            follow_music(due, rate);
            if (after_step_) after_step_(due);
            if (stop && stop()) {
                stopped = true;
                break;
            }
        }
        if (quit_ || stopped) break;
    }
    result.seconds = now() - start;
    return result;
}

}  // namespace rt
