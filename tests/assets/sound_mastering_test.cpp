// Every built sound decoded as the game's mixer would: one common loudness,
// headroom after encoding, nothing clipped; and forty songs that do not
// share one pitch profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "musicgen/loudness.h"
#include "support/ogg_decode.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
    int rate = 0;
    std::vector<float> samples;
    bool ok = false;
};

Decoded decode(const fs::path& p) {
    zvtest::DecodedSound sound = zvtest::decode_ogg(p);
    // A rate of 0 counts as a failed decode. The samples are moved, not copied, since a song holds
    // millions of them.
    return {static_cast<int>(sound.rate), std::move(sound.samples), sound.rate > 0};
}

std::vector<std::string> sound_names() {
    std::vector<std::string> names;
    std::ifstream in(fs::path(ZORVANE_ASSET_DIR) / "sounds.manifest");
    std::string word, name, file;
    while (in >> word) {
        // Keeps the name only; the file word is read to make sure that it is there. The tests open
        // name + ".ogg".
        if (word == "sound" && in >> name >> file) names.push_back(name);
        std::string rest;
        // Drops what is left of the line, so the next word read is the first of a new line and a
        // word inside a comment is not taken for an entry.
        std::getline(in, rest);
    }
    return names;
}

// In LUFS. With the tolerance of 1 used below, sounds may lie between -17 and -15.
constexpr double kTarget = -16.0;

struct Measured {
    double lufs;
    double peak_db;
    long clipped;
};

Measured measure(const Decoded& d) {
    float peak = 0;
    long clipped = 0;
    for (float v : d.samples) {
        peak = std::max(peak, std::fabs(v));
        // Counts samples at or next to full scale, 1.0, of either sign.
        if (std::fabs(v) >= 0.999f) ++clipped;
    }
    // The peak is turned into decibels below full scale, so 0.5 gives about -6. The floor of 1e-9
    // keeps silence from taking the logarithm of zero and gives -180 instead.
    return {musicgen::integrated_loudness(d.samples.data(), d.samples.size(), d.rate),
            20 * std::log10(std::max(peak, 1e-9f)), clipped};
}

TEST(SoundMastering, EverySoundSitsAtOneLoudnessWithHeadroomAndNoClipping) {
    const auto names = sound_names();
    // Guards the loop below, which would pass without checking anything if the manifest could not
    // be read.
    ASSERT_EQ(names.size(), 45u);
    std::string lightest, loudest;
    double low = 1e9, high = -1e9, top_peak = -1e9;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Decoded d = decode(fs::path(ZORVANE_ASSET_DIR) / (name + ".ogg"));
        ASSERT_TRUE(d.ok);
        ASSERT_FALSE(d.samples.empty());
        const Measured m = measure(d);
        EXPECT_NEAR(m.lufs, kTarget, 1.0);
        // A peak of -1 dB is an amplitude of about 0.89.
        EXPECT_LE(m.peak_db, -1.0);
        EXPECT_EQ(m.clipped, 0);
        top_peak = std::max(top_peak, m.peak_db);
        // Only the music enters the printed range; the effects are checked but not compared here.
        if (name.rfind("mus_", 0) == 0) {
            if (m.lufs < low) low = m.lufs, lightest = name;
            if (m.lufs > high) high = m.lufs, loudest = name;
        }
    }
    std::printf("lightest song %s %.2f LUFS, loudest %s %.2f LUFS; highest peak %.2f dBFS\n",
                lightest.c_str(), low, loudest.c_str(), high, top_peak);
}

// Pitch-class profile of a song: spectrum magnitudes from 110 Hz (where a
// bin is narrower than a semitone) to 2 kHz folded onto the twelve pitch
// classes, each bin weighed by its share of a semitone so that every octave
// counts alike, over frames across the whole song.
std::array<double, 12> pitch_profile(const Decoded& d) {
    // The transform below halves its way down, so this must be a power of two. At 44100 Hz a bin
    // is about 5.4 Hz wide, against 6.5 Hz for a semitone at 110 Hz.
    constexpr std::size_t n = 8192;
    std::array<double, 12> prof{};
    std::vector<std::complex<double>> x(n);
    // -1 marks the bins outside the range, which are skipped when the profile is summed.
    std::vector<int> bin_class(n / 2, -1);
    std::vector<double> bin_weight(n / 2, 0);
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double f = static_cast<double>(k) * d.rate / n;
        if (f < 110 || f > 1760) continue;
        // Semitones with A at 440 Hz as 69. 69 and, an octave lower, 57 both leave 9 when divided
        // by 12, so octaves share a class.
        const double midi = 69 + 12 * std::log2(f / 440);
        bin_class[k] = static_cast<int>(std::lround(midi)) % 12;
        // An octave up, a semitone spans twice as many bins, and each counts half as much.
        bin_weight[k] = 110 / f;
    }
    // Analyses one frame and skips two, which still samples the whole song at a third of the work.
    // A last piece shorter than a frame is left out.
    for (std::size_t start = 0; start + n <= d.samples.size(); start += 3 * n) {
        for (std::size_t i = 0; i < n; ++i) {
            // A Hann window fades the frame's ends to zero, so that a tone does not smear over
            // distant bins.
            const double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * i / n);
            x[i] = d.samples[start + i] * w;
        }
        // In-place radix-2 transform.
        for (std::size_t i = 1, j = 0; i < n; ++i) {
            // Adds one to j from the top bit downwards, which keeps j the bit reversal of i: 1
            // gives 4096, 2 gives 2048 and 3 gives 6144.
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            // Swaps each pair once; without the test the second visit would undo the first.
            if (i < j) std::swap(x[i], x[j]);
        }
        // Joins transforms of half the length in pairs, from length 2 up to the full frame. It
        // relies on the reordering above.
        for (std::size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> wl = std::polar(1.0, -2 * 3.14159265358979 / len);
            for (std::size_t i = 0; i < n; i += len) {
                std::complex<double> w(1);
                for (std::size_t k = 0; k < len / 2; ++k) {
                    // Both values are copied before either place is overwritten.
                    const auto u = x[i + k], v = x[i + k + len / 2] * w;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                    w *= wl;
                }
            }
        }
        // Tonal peaks only: what each bin holds over the mean of the half
        // octave around it, so that drums and the spectrum's tilt drop out.
        std::vector<double> mag(n / 2), sum(n / 2 + 1, 0);
        for (std::size_t k = 0; k < n / 2; ++k) mag[k] = std::abs(x[k]);
        // Running totals, so that the sum over bins lo to hi is sum[hi + 1] - sum[lo], without a
        // loop for each bin.
        for (std::size_t k = 0; k < n / 2; ++k) sum[k + 1] = sum[k] + mag[k];
        for (std::size_t k = 1; k < n / 2; ++k) {
            if (bin_class[k] < 0) continue;
            // 1.19 is about a quarter of an octave. Bin 150 is held against bins 126 to 179, and
            // the upper end is capped at the last bin.
            const auto lo = static_cast<std::size_t>(static_cast<double>(k) / 1.19);
            const auto hi = std::min(n / 2 - 1, static_cast<std::size_t>(static_cast<double>(k) * 1.19) + 1);
            const double floor = (sum[hi + 1] - sum[lo]) / static_cast<double>(hi + 1 - lo);
            // A bin below its surroundings adds nothing, rather than taking away from its class.
            prof[static_cast<std::size_t>(bin_class[k])] += bin_weight[k] * std::max(0.0, mag[k] - floor);
        }
    }
    return prof;
}

// Correlation about the mean, from -1 to 1. Level and scale cancel out, so a louder song with the
// same balance of pitches still gives 1.
double correlation(const std::array<double, 12>& a, const std::array<double, 12>& b) {
    double ma = 0, mb = 0;
    for (int i = 0; i < 12; ++i) ma += a[i] / 12, mb += b[i] / 12;
    double sab = 0, saa = 0, sbb = 0;
    for (int i = 0; i < 12; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

TEST(SoundMastering, NoTwoSongsShareAPitchProfile) {
    std::map<std::string, std::array<double, 12>> profiles;
    for (const std::string& name : sound_names())
        if (name.rfind("mus_", 0) == 0) {
            const Decoded d = decode(fs::path(ZORVANE_ASSET_DIR) / (name + ".ogg"));
            ASSERT_TRUE(d.ok) << name;
            profiles[name] = pitch_profile(d);
            // Prints each profile on request, scaled so that its strongest class is 100.
            if (std::getenv("ZORVANE_PRINT_PROFILES")) {
                double top = 0;
                for (double v : profiles[name]) top = std::max(top, v);
                std::printf("%s:", name.c_str());
                for (double v : profiles[name]) std::printf(" %d", static_cast<int>(100 * v / top));
                std::printf("\n");
            }
        }
    ASSERT_EQ(profiles.size(), 41u);  // forty songs and the start-up music
    double top = -1;
    std::string pair;
    std::vector<double> all;
    // b starts after a, so each pair is compared once and no song with itself: 41 songs make 41 *
    // 40 / 2 = 820 pairs.
    for (auto a = profiles.begin(); a != profiles.end(); ++a)
        for (auto b = std::next(a); b != profiles.end(); ++b) {
            const double r = correlation(a->second, b->second);
            all.push_back(r);
            EXPECT_LE(r, 0.8) << a->first << " and " << b->first;
            if (r > top) top = r, pair = a->first + " and " + b->first;
        }
    // Sorted only for the median printed below.
    std::sort(all.begin(), all.end());
    std::printf("highest pitch-profile correlation %.3f (%s), median %.3f\n", top, pair.c_str(),
                all[all.size() / 2]);
}

}  // namespace
