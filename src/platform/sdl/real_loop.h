#pragma once
// The game's loop on the real clock: fixed steps at the screen's rate, run
// back to back when behind, the last of a burst drawn when the render thread
// is free; input handed to the step its stamp falls in; on the level, the
// schedule follows the music as the sound device takes it.
#include <functional>

#include "runtime/step_schedule.h"

namespace rt {

class Game;
class EventPump;
class SdlAudio;
class SdlWindow;
class ThreadedRenderer;

struct RealLoopResult {
    long steps = 0, frames = 0;
    double seconds = 0;
};

class RealLoop {
public:
    // `music`: the device to follow; none when the game plays without one.
    RealLoop(Game& game, SdlWindow& window, ThreadedRenderer& renderer, EventPump& events,
             SdlAudio* music);

    // Runs until the game ends, the window closes, `stop` answers true after
    // a step, or `max_seconds` have passed (0: no limit). Time spent outside
    // run() is not owed: each run starts the schedule afresh.
    RealLoopResult run(const std::function<bool()>& stop = nullptr, double max_seconds = 0);
    bool quit() const { return quit_; }

    // Whether the schedule follows the music now (the level, not the menus).
    void follow_music_when(std::function<bool()> when) { follow_when_ = std::move(when); }
    // Just before each pump, with the time: where a script pushes its input.
    void before_pump(std::function<void(double)> fn) { before_pump_ = std::move(fn); }
    // After each step, with the time it was due.
    void after_step(std::function<void(double)> fn) { after_step_ = std::move(fn); }

    // Performance-counter seconds.
    static double now();
    // The SDL tick stamp of an event that happened at `seconds`: read back,
    // it falls in the step due then.
    unsigned stamp_of(double seconds) const;
    // When a step bringing the game to `game_time` is, or was, due.
    double due_time_of(double game_time) const;
    // Music ahead of the game (positive) as last measured; 0 when not following.
    double music_drift() const { return following_ ? follower_.last_drift() : 0; }
    bool following_music() const { return following_; }

private:
    double seconds_of_stamp(unsigned ticks) const { return tick_origin_ + ticks / 1000.0; }
    void follow_music(double due, double rate);

    Game& game_;
    ThreadedRenderer& renderer_;
    EventPump& events_;
    SdlAudio* music_;
    double frame_interval_;
    double tick_origin_ = 0;  // performance-counter seconds at SDL's tick 0
    StepSchedule schedule_;
    MusicFollower follower_;
    unsigned long long music_epoch_ = 0;
    bool following_ = false, quit_ = false;
    double last_frame_ = -1e9;
    std::function<bool()> follow_when_;
    std::function<void(double)> before_pump_, after_step_;
};

}  // namespace rt
