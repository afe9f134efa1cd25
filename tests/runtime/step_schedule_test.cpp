// The real loop's schedule and its following of a sound device's clock,
// on a made-up clock.
#include "runtime/step_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(StepSchedule, OwesWholeStepsAndStartsAfreshPastItsBound) {
    rt::StepSchedule s(2.0);
    s.restart(10, 900);
    EXPECT_EQ(s.owed(10, 900), 0);
    EXPECT_DOUBLE_EQ(s.next_due(), 10 + 1.0 / 900);
    // A 17 ms frame: 15 steps owed, each due 1/900 after the one before.
    EXPECT_EQ(s.owed(10.017, 900), 15);
    for (int i = 0; i < 15; ++i) s.advance(900);
    EXPECT_EQ(s.owed(10.017, 900), 0);
    EXPECT_FALSE(s.give_up_if_far_behind(11.9, 900));
    // Further behind than the bound: the next step is due now, the rest is forgiven.
    EXPECT_TRUE(s.give_up_if_far_behind(14, 900));
    EXPECT_EQ(s.owed(14, 900), 1);
}

// Runs a level's 900 steps a second against a device whose clock runs at
// `speed` of the wall clock, its callbacks every 1024 samples, each woken late
// by up to `jitter`; `jump` once moves the device's clock that much at 20 s.
struct Followed {
    double worst_after_settling = 0;  // |drift| from the second second on
    double steps_per_device_second = 0;
};

Followed follow(double speed, double jitter, double jump) {
    rt::StepSchedule schedule;
    rt::MusicFollower follower;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> late(0, jitter);
    const double rate = 900, buffer = 1024.0 / 44100;
    schedule.restart(0, rate);
    double game = 0, nominal = 0.004, callback_at = nominal, taken = 0, shift = 0;
    long steps = 0;
    double last_callback = 0;
    follower.anchor(0, 0);
    Followed r;
    while (game < 40) {
        const double due = schedule.next_due();
        game += 1 / rate;
        ++steps;
        schedule.advance(rate);
        // The device's callbacks up to this step's due time.
        while (callback_at <= due) {
            taken += buffer;
            if (jump != 0 && taken >= 20 && shift == 0) shift = jump;
            last_callback = callback_at;
            nominal += buffer / speed;
            // Woken late, the callback still takes the device's next buffer.
            callback_at = nominal + late(random);
        }
        // The last callback's position, and the device playing on since.
        const double music = taken + (due - last_callback) + shift;
        schedule.shift(follower.measure(game, music, 1 / rate));
        if (game > 1 && !(jump != 0 && game > 20 && game < 20.1))
            r.worst_after_settling =
                std::max(r.worst_after_settling, std::fabs(follower.last_drift()));
    }
    r.steps_per_device_second = steps / (taken + shift);
    return r;
}

TEST(MusicFollower, KeepsTheLevelOnADeviceClockThatRunsFastOrSlow) {
    for (double speed : {1.0, 0.99, 1.01}) {
        const Followed r = follow(speed, 0, 0);
        EXPECT_LT(r.worst_after_settling, 0.001) << speed;
        // Steps keep their length: the game makes 900 of them per second of music.
        EXPECT_NEAR(r.steps_per_device_second, 900, 900 * 0.002) << speed;
    }
}

TEST(MusicFollower, LateCallbacksAndAMovedDeviceClockStayWithinFiveMilliseconds) {
    // The callbacks' jitter is noise to average out, not a clock to follow.
    EXPECT_LT(follow(1.0, 0.002, 0).worst_after_settling, 0.005);
    // A device that moved 20 ms is caught up within a tenth of a second.
    EXPECT_LT(follow(1.0, 0, 0.020).worst_after_settling, 0.005);
}

TEST(MusicFollower, TakesTheFirstReadingWhole) {
    rt::MusicFollower f;
    EXPECT_DOUBLE_EQ(f.measure(1, 1, 1.0 / 900), 0);  // nothing to follow yet
    f.anchor(2.5, 0);
    // The device took its first buffer 10 ms after the game started the song.
    EXPECT_NEAR(f.measure(2.51, 0.02322, 1.0 / 900), -(0.02322 - 0.01), 1e-12);
    EXPECT_NEAR(f.last_drift(), 0.01322, 1e-12);
}

}  // namespace
