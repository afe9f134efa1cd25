// The best window against the music: a press on a note's sound, as heard
// after the device's output latency, lands in the middle of its 1500 window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "level/lanes.h"
#include "level/level_support.h"
#include "level/niveles.h"
#include "support/ogg_decode.h"

namespace {

using zvtest::Level;

struct Pcm {
    long rate = 0;
    std::vector<float> mono;
};

Pcm decode_ogg(const std::string& path) {
    zvtest::DecodedSound sound = zvtest::decode_ogg(path);
    return {sound.rate, std::move(sound.samples)};
}

// The onset of the sound that a chart time stands for. Over a band and a
// beat, the note's attack is the frame (1 ms) whose level rises most above
// the 10 ms before it, within 25 ms of the chart time; then, within that
// frame, the first sample at half its peak.
std::optional<double> onset_near(const Pcm& pcm, double around) {
    const long frame = pcm.rate / 1000;
    auto level = [&](long f) {
        double sum = 0;
        for (long i = f * frame; i < (f + 1) * frame && i < static_cast<long>(pcm.mono.size()); ++i)
            sum += static_cast<double>(pcm.mono[i]) * pcm.mono[i];
        return std::sqrt(sum / static_cast<double>(frame));
    };
    const long centre = std::lround(around * 1000);
    long best = -1;
    double best_rise = 1.5;  // below this, no attack stands out
    for (long f = std::max(10L, centre - 25); f <= centre + 25; ++f) {
        double before = 0;
        for (long g = f - 10; g < f; ++g) before += level(g) / 10;
        const double rise = level(f) / std::max(before, 1e-5);
        if (rise > best_rise) best_rise = rise, best = f;
    }
    if (best < 0) return std::nullopt;
    float peak = 0;
    for (long i = best * frame; i < (best + 1) * frame; ++i)
        peak = std::max(peak, std::fabs(pcm.mono[i]));
    for (long i = best * frame; i < (best + 1) * frame; ++i)
        if (std::fabs(pcm.mono[i]) >= peak / 2) return static_cast<double>(i) / pcm.rate;
    return std::nullopt;
}

// One attempt at the first note of level 1: a lane key pressed in one step.
struct Attempt {
    double music_start = -1;  // game time of the step that starts the music
    double press_time = -1;   // the middle of the step that takes the press
    double score = 0;
};

Attempt press_at(const char* dificultad, int press_step) {
    Level lv(dificultad, 1);
    Attempt a;
    const double note_y = 20 * std::strtod(lv.player()->Alarm_.get(1).c_str(), nullptr) + 3300;
    int key = -1;
    for (int step = 1; step < press_step + 2000; ++step) {
        if (step == press_step) {
            // Whichever lane the note took on this difficulty.
            lv.h.game().each<zv::obj_nota>([&](zv::obj_nota& n) {
                if (n.y == note_y)
                    for (const zv::LaneKey& k : zv::lane_keys(dificultad))
                        if (k.x == n.x) key = k.code;
            });
            if (key < 0) return a;
            lv.h.key_down(key);
        }
        lv.h.step();
        if (step == press_step) {
            a.press_time = lv.h.game().time() - 0.5 / lv.h.game().rate();
            lv.h.key_up(key);
        }
        if (a.music_start < 0 && lv.playing()) a.music_start = lv.h.game().time();
        if (step > press_step && lv.count_shots() == 0) break;
    }
    // Scored only when this note was the one hit, and the only one.
    bool gone = true;
    lv.h.game().each<zv::obj_nota>([&](zv::obj_nota& n) { gone = gone && n.y != note_y; });
    if (gone && lv.h.state().progree == 1) a.score = lv.h.state().puntaje;
    return a;
}

// The first and last steps whose press scores 1500, found by bisection from
// a step that does.
struct Window {
    Attempt first, last;
};

Window best_window(const char* dificultad, int inside) {
    auto best = [&](int step) { return press_at(dificultad, step).score == 1500; };
    int lo = inside - 600, hi = inside;  // lo misses, hi scores
    while (hi - lo > 1) (best((lo + hi) / 2) ? hi : lo) = (lo + hi) / 2;
    const int first = hi;
    lo = inside, hi = inside + 600;  // lo scores, hi misses
    while (hi - lo > 1) (best((lo + hi) / 2) ? lo : hi) = (lo + hi) / 2;
    return {press_at(dificultad, first), press_at(dificultad, lo)};
}

TEST(OnsetWindow, TheHeardOnsetLiesInTheMiddleOfTheBestWindow) {
    const Pcm music = decode_ogg(std::string(ZORVANE_ASSET_DIR) + "/mus_3.ogg");
    ASSERT_GT(music.rate, 0);
    Level probe("INSANE", 1);
    const double chart_time = std::strtod(probe.player()->Alarm_.get(1).c_str(), nullptr);
    const std::optional<double> onset = onset_near(music, chart_time / 60);
    ASSERT_TRUE(onset) << "no onset near " << chart_time / 60 << " s";
    std::printf("onset at %.4f s, chart time %.4f s\n", *onset, chart_time / 60);

    for (const char* dificultad : {"EASY", "HARD", "INSANE"}) {
        // A press found by scanning 30 ms apart, the window being some 270 ms wide.
        int inside = -1;
        const int near = 2251 + static_cast<int>(chart_time / 60 * 900);
        for (int step = near - 600; step < near + 600 && inside < 0; step += 27)
            if (press_at(dificultad, step).score == 1500) inside = step;
        ASSERT_GE(inside, 0) << dificultad;
        const Window w = best_window(dificultad, inside);
        const double heard = w.first.music_start + *onset + zv::kOutputLatency;
        const double early = w.first.press_time - heard, late = w.last.press_time - heard;
        std::printf("%s: 1500 from %+.1f ms to %+.1f ms around the heard onset\n", dificultad,
                    early * 1000, late * 1000);
        EXPECT_NEAR((early + late) / 2, 0, 0.020) << dificultad;
    }
}

}  // namespace
