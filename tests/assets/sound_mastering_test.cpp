// Every built sound decoded as the game's mixer would: one common loudness,
// headroom after encoding, nothing clipped.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "musicgen/loudness.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
    int rate = 0;
    std::vector<float> samples;  // first channel
    bool ok = false;
};

Decoded decode(const fs::path& p) {
    Decoded d;
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return d;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buf);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    int headers = 0;
    bool started = false, synth = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            if (headers < 3) {
                if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0) goto done;
                if (++headers == 3) {
                    vorbis_synthesis_init(&dsp, &info);
                    vorbis_block_init(&dsp, &block);
                    synth = true;
                }
                continue;
            }
            if (vorbis_synthesis(&block, &packet) == 0) vorbis_synthesis_blockin(&dsp, &block);
            float** pcm;
            int n;
            while ((n = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
                d.samples.insert(d.samples.end(), pcm[0], pcm[0] + n);
                vorbis_synthesis_read(&dsp, n);
            }
        }
    }
    d.ok = synth;
    d.rate = static_cast<int>(info.rate);
done:
    if (synth) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    if (started) ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
    return d;
}

std::vector<std::string> sound_names() {
    std::vector<std::string> names;
    std::ifstream in(fs::path(ZORVANE_ASSET_DIR) / "sounds.manifest");
    std::string word, name, file;
    while (in >> word) {
        if (word == "sound" && in >> name >> file) names.push_back(name);
        std::string rest;
        std::getline(in, rest);
    }
    return names;
}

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
        if (std::fabs(v) >= 0.999f) ++clipped;
    }
    return {musicgen::integrated_loudness(d.samples.data(), d.samples.size(), d.rate),
            20 * std::log10(std::max(peak, 1e-9f)), clipped};
}

TEST(SoundMastering, EverySoundSitsAtOneLoudnessWithHeadroomAndNoClipping) {
    const auto names = sound_names();
    ASSERT_EQ(names.size(), 45u);
    std::string lightest, loudest;
    double low = 1e9, high = -1e9;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Decoded d = decode(fs::path(ZORVANE_ASSET_DIR) / (name + ".ogg"));
        ASSERT_TRUE(d.ok);
        ASSERT_FALSE(d.samples.empty());
        const Measured m = measure(d);
        EXPECT_NEAR(m.lufs, kTarget, 1.0);
        EXPECT_LE(m.peak_db, -1.0);
        EXPECT_EQ(m.clipped, 0);
        if (name.rfind("mus_", 0) == 0) {
            if (m.lufs < low) low = m.lufs, lightest = name;
            if (m.lufs > high) high = m.lufs, loudest = name;
        }
    }
    std::printf("lightest song %s %.2f LUFS, loudest %s %.2f LUFS\n", lightest.c_str(), low,
                loudest.c_str(), high);
}

}  // namespace
