#pragma once
// Integrated loudness of mono samples, as broadcast meters measure it:
// K-weighting, 400 ms blocks every 100 ms, an absolute gate at -70 LUFS and
// a relative one 10 LU under the ungated mean. Header-only, so the asset
// tests measure with the very same meter the music tool masters with.
#include <cmath>
#include <cstddef>
#include <vector>

namespace musicgen {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

inline Biquad k_shelf(int rate) {
    const double pi = 3.14159265358979323846;
    const double gain_db = 3.99984385397, q = 0.7071752369554193, fc = 1681.974450955533;
    const double a = std::pow(10.0, gain_db / 40), w = 2 * pi * fc / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
    const double a0 = (a + 1) - (a - 1) * c + sa;
    return {a * ((a + 1) + (a - 1) * c + sa) / a0, -2 * a * ((a - 1) + (a + 1) * c) / a0,
            a * ((a + 1) + (a - 1) * c - sa) / a0, 2 * ((a - 1) - (a + 1) * c) / a0,
            ((a + 1) - (a - 1) * c - sa) / a0};
}

inline Biquad k_highpass(int rate) {
    const double pi = 3.14159265358979323846;
    const double q = 0.5003270373253953, fc = 38.13547087613982;
    const double w = 2 * pi * fc / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// LUFS of the whole signal; -70 or lower for silence.
inline double integrated_loudness(const float* x, std::size_t n, int rate) {
    Biquad shelf = k_shelf(rate), hp = k_highpass(rate);
    const std::size_t hop = static_cast<std::size_t>(rate) / 10;  // 100 ms
    std::vector<double> power;  // mean square of each 100 ms step
    double acc = 0;
    std::size_t in_step = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double y = hp.run(shelf.run(x[i]));
        acc += y * y;
        if (++in_step == hop) {
            power.push_back(acc / static_cast<double>(hop));
            acc = 0;
            in_step = 0;
        }
    }
    if (in_step > 0) power.push_back(acc / static_cast<double>(in_step));
    std::vector<double> blocks;  // 400 ms blocks, 75% overlap
    if (power.size() < 4) {
        double s = 0;
        for (double p : power) s += p;
        if (!power.empty()) blocks.push_back(s / static_cast<double>(power.size()));
    }
    for (std::size_t i = 0; i + 4 <= power.size(); ++i)
        blocks.push_back((power[i] + power[i + 1] + power[i + 2] + power[i + 3]) / 4);
    auto lufs = [](double ms) { return -0.691 + 10 * std::log10(ms + 1e-20); };
    auto gated_mean = [&](double gate) {
        double s = 0;
        int k = 0;
        for (double b : blocks)
            if (lufs(b) > gate) s += b, ++k;
        return k ? s / k : 0.0;
    };
    const double ungated = gated_mean(-70);
    if (ungated <= 0) return -70;
    return lufs(gated_mean(lufs(ungated) - 10));
}

}  // namespace musicgen
