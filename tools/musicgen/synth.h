#pragma once
// Voices for the music tool: each adds one sound event into a mono buffer.
#include <cstdint>
#include <vector>

namespace musicgen {

constexpr int kRate = 32000;

using Buffer = std::vector<float>;

// Deterministic noise and choices; every song seeds its own.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }
    float noise() { return unit() * 2 - 1; }

private:
    std::uint64_t s_;
};

double midi_hz(double note);

enum class Wave { Saw, Square, Triangle, Bell };

struct Pluck {
    double freq = 440;
    double seconds = 0.25;  // held length before the release
    float amp = 0.5f;
    Wave wave = Wave::Saw;
    float bright = 1;     // filter opening, 0..1
    float decay = 0.25f;  // amplitude decay time constant, seconds
};

// Each voice writes from sample `at`; samples past the buffer's end are
// wrapped to its start when `wrap` is set (for seamless loops), else dropped.
struct Target {
    Buffer& buf;
    bool wrap = false;
    void add(std::int64_t i, float v) {
        auto n = static_cast<std::int64_t>(buf.size());
        if (i < 0) return;
        if (i >= n) {
            if (!wrap) return;
            i %= n;
        }
        buf[static_cast<std::size_t>(i)] += v;
    }
};

void pluck(Target t, std::int64_t at, const Pluck& p);
void pad_note(Target t, std::int64_t at, double seconds, double freq, float amp, float detune);
void bass_note(Target t, std::int64_t at, double seconds, double freq, float amp, Wave wave);
void kick(Target t, std::int64_t at, float amp, float pitch);
void snare(Target t, std::int64_t at, float amp, Rng& rng, float tone);
void hat(Target t, std::int64_t at, float amp, Rng& rng, float decay);
void click(Target t, std::int64_t at, float amp, Rng& rng);
void whoosh(Target t, std::int64_t at, double seconds, float amp, Rng& rng);

// Tempo-synced echo, in place (wrapping for loops).
void echo(Buffer& buf, std::int64_t delay, float feedback, float mix, bool wrap);
// The common loudness every song and sound is mastered to, and the ceiling
// that peaks are limited under, leaving room for the encoder's overshoot.
constexpr double kTargetLufs = -16.0;
constexpr float kCeiling = 0.708f;  // -3 dBFS

// Brings the buffer to `target_lufs` integrated loudness with its peaks held
// under `ceiling` by a look-ahead limiter (no clipping, no hard edges).
void master(Buffer& buf, double target_lufs = kTargetLufs, float ceiling = kCeiling);

}  // namespace musicgen
