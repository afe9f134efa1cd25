/*
 * Synthesises notes and drum hits sample by sample into a mono buffer, then masters the finished
 * mix. Each voice works out its own length, shapes an oscillator or noise with an envelope and
 * adds the result through Target, so events may overlap and, in loops, run past the end into the
 * start. Noise voices draw one number per sample from the caller's Rng, so the order of calls is
 * part of the sound. Echo and mastering work on the whole buffer and belong after the voices.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "loudness.h"

namespace musicgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Band-limited step correction for saw and square edges.
double poly_blep(double t, double dt) {
    // With t the phase and dt the phase step per sample, the correction climbs from 0 to 1 in the
    // last step before a wrap, then from -1 back to 0 in the first step after it. That suits a
    // rising edge, so falling edges subtract it: a saw at phase 0 gives -1 + 1 = 0, the middle of
    // its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Osc {
    double phase = 0;
    // Returns the value at the current phase and then advances, so pitch may change on each call
    // without a jump. Phase is wrapped by a single subtraction, which needs freq below kRate.
    double step(double freq, Wave w) {
        double dt = freq / kRate;
        double v = 0;
        switch (w) {
            case Wave::Saw:
                v = 2 * phase - 1 - poly_blep(phase, dt);
                break;
            case Wave::Square: {
                v = phase < 0.5 ? 1 : -1;
                v += poly_blep(phase, dt);
                // The falling edge lies half a cycle on, so the phase is shifted by 0.5 to bring
                // that edge to the wrap point.
                v -= poly_blep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            }
            case Wave::Triangle:
                v = 1 - 4 * std::fabs(phase - 0.5);
                break;
            case Wave::Bell:
                v = std::sin(kTwoPi * phase);
                break;
        }
        phase += dt;
        if (phase >= 1) phase -= 1;
        return v;
    }
};

struct OnePole {
    double z = 0;
    double run(double x, double cutoff) {
        // Turns a cutoff in Hz into a smoothing factor, held to 0.45 of the sample rate (14400
        // Hz). A cutoff of 1200 Hz gives about 0.21, so each sample moves z a fifth of the way to
        // the input.
        double a = 1 - std::exp(-kTwoPi * std::min(cutoff, kRate * 0.45) / kRate);
        z += a * (x - z);
        return z;
    }
};

std::int64_t samples(double seconds) { return static_cast<std::int64_t>(seconds * kRate); }

}  // namespace

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

void pluck(Target t, std::int64_t at, const Pluck& p) {
    const double release = 0.08;
    std::int64_t n = samples(p.seconds + release);
    Osc osc, mod;
    OnePole lp1, lp2;
    for (std::int64_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        // The 2 ms rise avoids a click at the onset; the linear release below brings the decaying
        // note to zero by its last sample instead of cutting it off.
        double env = std::min(1.0, s / 0.002) * std::exp(-s / p.decay);
        if (s > p.seconds) env *= std::max(0.0, 1 - (s - p.seconds) / release);
        double v;
        if (p.wave == Wave::Bell) {
            // Two-operator FM: a bright strike settling to a pure tone.
            double index = 3.0 * p.bright * std::exp(-s / 0.12);
            double m = mod.step(p.freq * 3.5, Wave::Bell);
            v = std::sin(kTwoPi * osc.phase + index * m);
            // Called only to advance the carrier's phase; the modulated sine above has already
            // used the current one.
            osc.step(p.freq, Wave::Bell);
        } else {
            v = osc.step(p.freq, p.wave);
            // At bright 1 the cutoff falls from 11.5 to 1.5 times the note's frequency. Two
            // one-pole filters in series double the slope.
            double cutoff = p.freq * (1.5 + 10 * p.bright * std::exp(-s / 0.09));
            v = lp2.run(lp1.run(v, cutoff), cutoff);
        }
        t.add(at + i, static_cast<float>(v * env * p.amp));
    }
}

void pad_note(Target t, std::int64_t at, double seconds, double freq, float amp, float detune) {
    const double attack = 0.35, release = 0.6;
    std::int64_t n = samples(seconds + release);
    Osc a, b;
    b.phase = 0.37;
    OnePole lp1, lp2;
    // Detune is in cents and pushes one saw up and the other down: 9 gives a ratio of about
    // 1.0052, so the pair lies 18 cents apart and beats slowly.
    double ratio = std::pow(2.0, detune / 1200);
    for (std::int64_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double env = std::min(1.0, s / attack);
        if (s > seconds) env *= std::max(0.0, 1 - (s - seconds) / release);
        double v = a.step(freq * ratio, Wave::Saw) + b.step(freq / ratio, Wave::Saw);
        v = lp2.run(lp1.run(v, 900 + freq), 900 + freq);
        t.add(at + i, static_cast<float>(v * env * amp * 0.5));
    }
}

void bass_note(Target t, std::int64_t at, double seconds, double freq, float amp, Wave wave) {
    const double release = 0.03;
    std::int64_t n = samples(seconds + release);
    Osc o, sub;
    OnePole lp1, lp2;
    for (std::int64_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double env = std::min(1.0, s / 0.004) * (0.6 + 0.4 * std::exp(-s / 0.12));
        if (s > seconds) env *= std::max(0.0, 1 - (s - seconds) / release);
        double cutoff = freq * (2 + 6 * std::exp(-s / 0.07));
        // The sub-oscillator, a sine an octave below, bypasses the filter, so the low end stays
        // steady while the cutoff sweeps down.
        double v = lp2.run(lp1.run(o.step(freq, wave), cutoff), cutoff) * 0.7 +
                   0.5 * sub.step(freq / 2, Wave::Bell);
        t.add(at + i, static_cast<float>(v * env * amp));
    }
}

void kick(Target t, std::int64_t at, float amp, float pitch) {
    std::int64_t n = samples(0.35);
    double phase = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double f = pitch + 110 * std::exp(-s / 0.03);
        // The frequency drops from pitch + 110 Hz to pitch, so phase is summed sample by sample;
        // multiplying the momentary frequency by time would bend the sweep.
        phase += f / kRate;
        double env = std::exp(-s / 0.11);
        double v = std::sin(kTwoPi * phase) * env;
        if (i < 64) v += 0.4 * (1 - i / 64.0);  // beater click
        t.add(at + i, static_cast<float>(std::tanh(1.6 * v) * amp));
    }
}

void snare(Target t, std::int64_t at, float amp, Rng& rng, float tone) {
    std::int64_t n = samples(0.22);
    OnePole hp;
    for (std::int64_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double x = rng.noise();
        // Noise minus its own low-passed copy leaves the highs; hat and click get theirs the same
        // way.
        double noise = x - hp.run(x, 1200);
        double body = std::sin(kTwoPi * tone * s) * std::exp(-s / 0.04);
        double v = noise * std::exp(-s / 0.07) * 0.8 + body * 0.6;
        t.add(at + i, static_cast<float>(v * amp));
    }
}

void hat(Target t, std::int64_t at, float amp, Rng& rng, float decay) {
    // Five time constants: the envelope is down to about 0.7% where the sound is cut.
    std::int64_t n = samples(decay * 5);
    OnePole lp;
    for (std::int64_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double x = rng.noise();
        double v = (x - lp.run(x, 6000)) * std::exp(-s / decay);
        t.add(at + i, static_cast<float>(v * amp));
    }
}

void click(Target t, std::int64_t at, float amp, Rng& rng) {
    std::int64_t n = samples(0.012);
    OnePole lp;
    for (std::int64_t i = 0; i < n; ++i) {
        double s = static_cast<double>(i) / kRate;
        double x = rng.noise();
        double v = (x - lp.run(x, 3000)) * std::exp(-s / 0.003);
        t.add(at + i, static_cast<float>(v * amp));
    }
}

void whoosh(Target t, std::int64_t at, double seconds, float amp, Rng& rng) {
    std::int64_t n = samples(seconds);
    double low = 0, band = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / static_cast<double>(n);
        // The centre frequency runs from 250 Hz up to 250 * 18 = 4500 Hz halfway through and back
        // to 250.
        double f = 250 * std::pow(18.0, std::sin(3.14159265 * u));
        double k = 2 * std::sin(3.14159265 * f / kRate);
        // State-variable band-pass swept up and back down.
        double high = rng.noise() - low - 0.5 * band;
        band += k * high;
        low += k * band;
        double env = std::sin(3.14159265 * u);
        t.add(at + i, static_cast<float>(band * env * env * amp));
    }
}

void echo(Buffer& buf, std::int64_t delay, float feedback, float mix, bool wrap) {
    auto n = static_cast<std::int64_t>(buf.size());
    // Besides skipping a pointless echo, this keeps j + n below within the buffer, since j is
    // never less than 1 - n.
    if (delay <= 0 || delay >= n) return;
    Buffer wet(buf.size(), 0.0f);
    // Two passes over a loop let the echo of its end reach its start.
    int passes = wrap ? 2 : 1;
    for (int p = 0; p < passes; ++p)
        for (std::int64_t i = 0; i < n; ++i) {
            std::int64_t j = i - delay;
            if (j < 0 && !wrap) continue;
            auto k = static_cast<std::size_t>(j >= 0 ? j : j + n);
            // Feeding wet back into itself makes each repeat quieter by the feedback factor: at
            // 0.3 the repeats come at 1, 0.3, 0.09 and so on, before mix scales them.
            wet[static_cast<std::size_t>(i)] = buf[k] + feedback * wet[k];
        }
    for (std::int64_t i = 0; i < n; ++i)
        buf[static_cast<std::size_t>(i)] += mix * wet[static_cast<std::size_t>(i)];
}

namespace {

// Gain that keeps every sample under `ceiling`: the needed reduction is
// looked ahead by `look` samples, eased in over as many and let go slowly.
void limit(Buffer& buf, float ceiling) {
    const std::size_t n = buf.size();
    if (n == 0) return;
    const std::size_t look = 96;  // 3 ms
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        float a = std::fabs(buf[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0f;
    }
    // Lowest need within +-look of each sample (a sliding minimum).
    std::vector<float> low(n);
    // A queue of indices whose needs rise from head to tail, so the head is the window's minimum.
    // Each index is pushed once, so n slots are enough.
    std::vector<std::size_t> dq(n);
    std::size_t head = 0, tail = 0;
    for (std::size_t i = 0, j = 0; i < n; ++i) {
        while (j < n && j <= i + look) {
            while (tail > head && need[dq[tail - 1]] >= need[j]) --tail;
            dq[tail++] = j++;
        }
        while (dq[head] + look < i) ++head;
        low[i] = need[dq[head]];
    }
    // A moving average over half that span stays under every need it covers.
    const std::size_t half = look / 2;
    std::vector<double> sum(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + low[i];
    const double release = 1 - std::exp(-1.0 / (0.08 * kRate));
    double g = 1;
    for (std::size_t i = 0; i < n; ++i) {
        // Each low averaged here lies within 48 samples of i, and its own window of 96 includes i,
        // so none exceeds need[i] and neither does their mean.
        std::size_t a = i >= half ? i - half : 0, b = std::min(n, i + half + 1);
        double eased = (sum[b] - sum[a]) / static_cast<double>(b - a);
        // The gain drops with eased at once but recovers towards 1 with an 80 ms time constant.
        // Taking the minimum keeps it at or below the need, so the sample stays under the ceiling.
        g = std::min(eased, g + (1 - g) * release);
        buf[i] = static_cast<float>(buf[i] * g);
    }
}

}  // namespace

void master(Buffer& buf, double target_lufs, float ceiling) {
    // Limiting takes a little loudness away; a few rounds settle within 0.1 dB.
    for (int round = 0; round < 4; ++round) {
        double now = integrated_loudness(buf.data(), buf.size(), kRate);
        if (now <= -69) return;  // silence stays silence
        double gain = std::pow(10.0, (target_lufs - now) / 20);
        // Skipped in the first round, so a buffer that already has the right loudness still goes
        // through the limiter once.
        if (round > 0 && std::fabs(target_lufs - now) < 0.05) break;
        for (float& v : buf) v = static_cast<float>(v * gain);
        limit(buf, ceiling);
    }
}

}  // namespace musicgen
