#pragma once
// When the real loop's steps are due, on a clock in seconds. Every step stands
// for exactly 1/rate of game time; the schedule only decides when it runs.
// A step is due at the moment of game time it brings the game to.
namespace rt {

class StepSchedule {
public:
    // Owing more than `bound` seconds of steps, the schedule starts afresh.
    explicit StepSchedule(double bound = 2.0) : bound_(bound) {}

    // The next step is due one step from now.
    void restart(double now, double rate) { next_ = now + 1.0 / rate; }
    double next_due() const { return next_; }
    bool due(double now) const { return next_ <= now; }
    // Steps owed at `now` (0 when the next one is not yet due).
    long owed(double now, double rate) const;
    // True, having started afresh, when more than the bound is owed.
    bool give_up_if_far_behind(double now, double rate);
    // The step due now has run; the next one is 1/rate later.
    void advance(double rate) { next_ += 1.0 / rate; }
    // Moves every later step by `seconds` (negative: sooner).
    void shift(double seconds) { next_ += seconds; }
    double bound() const { return bound_; }

private:
    double next_ = 0;
    double bound_;
};

// Keeps the schedule on a sound device's clock while music plays: compares the
// music's position with the game time gone since it started, at each step's
// due time, and says how far to move the schedule. A step's length never changes.
class MusicFollower {
public:
    // The music started, moved or resumed at `music` seconds in the step that
    // brought the game to `game_time`.
    void anchor(double game_time, double music);
    void release() { anchored_ = false; }
    bool anchored() const { return anchored_; }
    // The music's position at the due time of the step that brought the game
    // to `game_time`; returns the shift for the schedule. `step`: one step's length.
    double measure(double game_time, double music, double step);
    // Music ahead of the game (positive) as last measured, before correction.
    double last_drift() const { return last_drift_; }

    static constexpr double kFar = 0.05;    // a reading further off than this: move at once
    static constexpr double kSnap = 0.002;  // the mean further off than this: move at once
    static constexpr double kSlew = 0.05;   // else at most this share of each step

private:
    bool anchored_ = false, measured_ = false;
    double game0_ = 0, music0_ = 0;
    double error_ = 0;  // smoothed drift still to be corrected
    double last_drift_ = 0;
};

}  // namespace rt
