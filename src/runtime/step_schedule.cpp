#include "runtime/step_schedule.h"

#include <algorithm>
#include <cmath>

namespace rt {

long StepSchedule::owed(double now, double rate) const {
    if (next_ > now) return 0;
    return static_cast<long>(std::floor((now - next_) * rate)) + 1;
}

bool StepSchedule::give_up_if_far_behind(double now, double rate) {
    if (now - next_ <= bound_) return false;
    restart(now - 1.0 / rate, rate);
    return true;
}

void MusicFollower::anchor(double game_time, double music) {
    anchored_ = true;
    measured_ = false;
    game0_ = game_time;
    music0_ = music;
    error_ = 0;
}

double MusicFollower::measure(double game_time, double music, double step) {
    if (!anchored_) return 0;
    const double drift = (music - music0_) - (game_time - game0_);
    last_drift_ = drift;
    // The first reading after the start, and any far one, is taken whole: the
    // device begins when it next asks for sound, not when the game asked.
    if (!measured_ || std::fabs(drift) > kFar) {
        measured_ = true;
        error_ = 0;
        return -drift;
    }
    // Callback times jitter, so follow the mean: a device clock that moved
    // (its thread woke late) is caught up at once, a slow drift a little each step.
    error_ += (drift - error_) * (1.0 / 8);
    if (std::fabs(error_) > kSnap) {
        const double shift = -error_;
        error_ = 0;
        return shift;
    }
    const double limit = kSlew * step;
    const double shift = -std::clamp(error_ * (1.0 / 16), -limit, limit);
    error_ += shift;
    return shift;
}

}  // namespace rt
