// The built assets against what the game asks for by name: every sprite,
// sound and the font is listed, its file is there, and sizes and lengths in
// the manifests are those of the files.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <png.h>
#include <vorbis/codec.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/charts.h"

namespace {

namespace fs = std::filesystem;

// One sprite line, with its fields in the order they are read. The width and height are those of a
// single frame, not of a whole strip.
struct SpriteLine {
    std::string file;
    int w = 0, h = 0, xorig = 0, yorig = 0, frames = 0;
};
struct SoundLine {
    std::string file;
    double seconds = 0;
    std::string kind;
};
struct FontLine {
    std::string file;
    int size = 0;
};

// The entries of all manifest files together, keyed by asset name. When a name is repeated, the
// line read last wins.
struct Manifests {
    std::map<std::string, SpriteLine> sprites;
    std::map<std::string, SoundLine> sounds;
    std::map<std::string, FontLine> fonts;
    std::vector<std::string> errors;
};

Manifests read_manifests(const fs::path& dir) {
    Manifests m;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".manifest") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // Cuts a comment off the line. Without a '#', find gives npos and substr keeps the
            // whole line; a blank or comment-only line then yields no word and is skipped below.
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string kind, name;
            if (!(words >> kind)) continue;
            words >> name;
            bool ok = true;
            if (kind == "sprite") {
                SpriteLine s;
                // Extraction stops at the first field that is absent or not a number. The entry is
                // stored even so, and the line goes into errors, so a bad line is reported by its
                // own test as well as by those that use its values.
                ok = static_cast<bool>(words >> s.file >> s.w >> s.h >> s.xorig >> s.yorig >>
                                       s.frames);
                m.sprites[name] = s;
            } else if (kind == "sound") {
                SoundLine s;
                ok = static_cast<bool>(words >> s.file >> s.seconds >> s.kind);
                m.sounds[name] = s;
            } else if (kind == "font") {
                FontLine f;
                ok = static_cast<bool>(words >> f.file >> f.size);
                m.fonts[name] = f;
            } else if (kind != "shader") {
                // Shader lines are accepted without a look at their fields; any other unknown kind
                // is an error.
                ok = false;
            }
            if (!ok) m.errors.push_back(entry.path().filename().string() + ": " + line);
        }
    }
    return m;
}

// Width and height from a PNG's header; {-1, -1} if it is not an 8-bit RGBA PNG.
std::pair<int, int> png_size(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Enough for the signature (bytes 0 to 7), the first chunk's length and type (8 to 15), width
    // (16), height (20), bit depth (24) and colour type (25).
    unsigned char h[26] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {-1, -1};
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return {-1, -1};
    // PNG stores its numbers with the highest byte first: 00 00 02 D0 is 2 * 256 + 208 = 720.
    auto be32 = [&](int at) {
        return static_cast<int>((h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
    };
    if (h[24] != 8 || h[25] != 6) return {-1, -1};  // 8 bits, RGBA
    return {be32(16), be32(20)};
}

// Decoded RGBA pixels of a PNG.
std::vector<unsigned char> png_pixels(const fs::path& p) {
    png_image image{};
    // libpng checks this field before it reads, so it has to be set on the zeroed structure first.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, p.string().c_str())) return {};
    // Asks for four bytes a pixel whatever the file holds, so callers can step by four and find
    // alpha at offset 3.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps. An unreadable file gives an empty vector,
    // which the callers must test for.
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
    return px;
}

// Length in seconds of an Ogg Vorbis file: the last page's sample position
// over the rate of its identification header; negative if unreadable.
double ogg_seconds(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into the library's buffer in one piece, so the page loop below never has
    // to supply more data.
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buf);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    ogg_stream_state stream;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    bool first = true, header_ok = false;
    ogg_int64_t last = -1;
    // Any result but 1 ends the loop, be it the end of the data or bytes skipped in search of a
    // page. After a damaged page the length therefore counts only the pages before it.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // Only the first page is unpacked, since the identification header with the sample rate is
        // its first packet. Later pages are read for their position alone.
        if (first) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            ogg_stream_pagein(&stream, &page);
            ogg_packet packet;
            header_ok = ogg_stream_packetout(&stream, &packet) == 1 &&
                        vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
            ogg_stream_clear(&stream);
            first = false;
        }
        // A position of -1 marks a page on which no packet ends, so the last known one is kept.
        if (ogg_page_granulepos(&page) >= 0) last = ogg_page_granulepos(&page);
    }
    // For example, a last position of 66150 at 44100 Hz is 1.5 seconds.
    double seconds =
        header_ok && last >= 0 && info.rate > 0 ? static_cast<double>(last) / info.rate : -1;
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
    return seconds;
}

// Reads the manifests once for the whole suite and hands them to the tests as const, so no test
// can change what another sees.
class BuiltAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { manifests_ = new Manifests(read_manifests(ZORVANE_ASSET_DIR)); }
    static void TearDownTestSuite() {
        delete manifests_;
        manifests_ = nullptr;
    }
    const Manifests& m() const { return *manifests_; }
    static fs::path file(const std::string& name) { return fs::path(ZORVANE_ASSET_DIR) / name; }

private:
    static inline Manifests* manifests_ = nullptr;
};

TEST_F(BuiltAssets, ManifestLinesAreWellFormed) {
    // Reports every bad line as a failure of its own instead of stopping at the first.
    for (const std::string& e : m().errors) ADD_FAILURE() << e;
}

// The sizes the game's layout depends on; 0 where any size serves.
struct SpriteCase {
    const char* name;
    int w, h, frames;
    bool centred;
};
// A sprite that is not centred must have its origin at its top left corner, 0, 0.
constexpr SpriteCase kSprites[] = {
    {"spr_negro", 40, 80, 1, false},
    {"spr_nota", 0, 0, 1, true},
    {"spr_bala", 0, 0, 1, true},
    {"spr_linea", 720, 40, 1, true},
    {"spr_linea_2", 720, 16, 1, true},
    {"spr_sms", 0, 0, 5, true},
    {"spr_sms_2", 0, 0, 0, true},
    {"spr_touch", 90, 1600, 1, false},
    {"spr_divisor", 4, 1600, 1, false},
    {"spr_pause", 80, 80, 1, true},
    {"spr_pause_button", 0, 0, 1, true},
    {"spr_logo", 0, 0, 1, true},
    {"spr_background", 720, 1664, 40, true},  // the screen and 32 px beyond, top and bottom
    {"spr_cover", 480, 480, 5, true},
    {"spr_button", 130, 130, 8, true},
    {"spr_flecha", 130, 130, 2, true},
    {"spr_gamemodes", 220, 110, 2, true},
    {"spr_vida", 64, 60, 1, true},
    {"spr_calibra", 130, 130, 1, true},
    {"spr_deco_gamemode_2", 0, 0, 1, true},
    {"spr_esquina", 0, 0, 1, false},
    {"s_Mano", 100, 110, 1, true},
    {"spr_ojo", 56, 56, 1, true},
};

TEST_F(BuiltAssets, EverySpriteIsListedWithItsSizeOriginAndFrames) {
    for (const SpriteCase& c : kSprites) {
        SCOPED_TRACE(c.name);
        auto it = m().sprites.find(c.name);
        // Ends the test at the first sprite not listed, because the end iterator must not be
        // dereferenced below.
        ASSERT_NE(it, m().sprites.end());
        const SpriteLine& s = it->second;
        if (c.w) {
            EXPECT_EQ(s.w, c.w);
        }
        if (c.h) {
            EXPECT_EQ(s.h, c.h);
        }
        if (c.frames) {
            EXPECT_EQ(s.frames, c.frames);
        }
        // Holds also where the table leaves the number of frames open.
        EXPECT_GE(s.frames, 1);
        // Integer division, so 130 gives 65 and an odd width of 101 would give 50.
        EXPECT_EQ(s.xorig, c.centred ? s.w / 2 : 0);
        EXPECT_EQ(s.yorig, c.centred ? s.h / 2 : 0);
    }
}

TEST_F(BuiltAssets, EverySpriteFileMatchesItsManifestLine) {
    for (const auto& [name, s] : m().sprites) {
        SCOPED_TRACE(name);
        // Frames come in two forms. A name with %d stands for one file per frame, numbered from 0;
        // otherwise one file holds the frames side by side, so eight frames of 130 make a picture
        // 1040 wide.
        if (s.file.find("%d") != std::string::npos) {
            for (int f = 0; f < s.frames; ++f) {
                char path[256];
                std::snprintf(path, sizeof path, s.file.c_str(), f);
                EXPECT_EQ(png_size(file(path)), std::make_pair(s.w, s.h)) << path;
            }
        } else {
            EXPECT_EQ(png_size(file(s.file)), std::make_pair(s.w * s.frames, s.h)) << s.file;
        }
    }
}

// The fader must cover what is under it, and the touch regions must not show.
TEST_F(BuiltAssets, FaderIsOpaqueBlackAndTouchRegionIsInvisible) {
    auto fader = png_pixels(file(m().sprites.at("spr_negro").file));
    ASSERT_FALSE(fader.empty());
    // No term can be negative, so the sum is 0 only for red, green and blue at 0 with alpha at
    // 255.
    for (std::size_t i = 0; i < fader.size(); i += 4)
        ASSERT_EQ(fader[i] + fader[i + 1] + fader[i + 2] + (255 - fader[i + 3]), 0)
            << "pixel " << i / 4;
    auto touch = png_pixels(file(m().sprites.at("spr_touch").file));
    ASSERT_FALSE(touch.empty());
    // Looks at the alpha bytes only; the colour of a transparent pixel does not matter.
    for (std::size_t i = 3; i < touch.size(); i += 4) ASSERT_EQ(touch[i], 0) << "pixel " << i / 4;
}

std::set<std::string> expected_sounds() {
    std::set<std::string> names = {"mus_5", "snd_menus", "snd_traniscion", "snd_fail", "snd_gg"};
    // Numbers 0 to 43 without three make 41 names. The set absorbs mus_5, which is also listed
    // above, so with the four snd_ names there are 45.
    for (int n = 0; n <= 43; ++n)
        if (n != 9 && n != 10 && n != 11) names.insert("mus_" + std::to_string(n));
    return names;
}

TEST_F(BuiltAssets, EverySoundIsListedWithItsKindAndExactLength) {
    for (const std::string& name : expected_sounds()) {
        SCOPED_TRACE(name);
        auto it = m().sounds.find(name);
        ASSERT_NE(it, m().sounds.end());
        const SoundLine& s = it->second;
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        bool music = name.rfind("mus_", 0) == 0 || name == "snd_menus";
        EXPECT_EQ(s.kind, music ? "music" : "effect");
        double seconds = ogg_seconds(file(s.file));
        ASSERT_GT(seconds, 0) << s.file;
        // Leaves room for a length rounded to three decimals and no more.
        EXPECT_NEAR(seconds, s.seconds, 0.0005);
    }
    EXPECT_NEAR(m().sounds.at("snd_fail").seconds, 1.5, 0.3);
    // Long enough to carry the completion overlay's fade.
    EXPECT_GE(m().sounds.at("snd_gg").seconds, 3.5);
}

// Music asset number of each level, as the song catalogue has it.
constexpr int kAssetOfLevel[40] = {3,  16, 27, 12, 8,  0,  1,  31, 15, 22, 19, 36, 41, 20,
                                   43, 23, 32, 26, 42, 14, 33, 13, 40, 25, 38, 35, 21, 29,
                                   7,  17, 30, 34, 39, 6,  28, 24, 4,  18, 2,  37};

// The level completes when its music ends, so a song must outlast its chart;
// the menu preview starts as late as 70 s into it.
TEST_F(BuiltAssets, EverySongOutlastsItsChartAndThePreviewStarts) {
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        zv::Chart chart;
        auto fn = zv::chart_function_for_level(level);
        // Asserted before the call, since a level without a chart would mean calling a null
        // pointer.
        ASSERT_NE(fn, nullptr);
        fn(chart);
        // Stays 0 when no closing entry is found, which the assertion after the loop catches.
        double close = 0;
        // Entries count from 1 and are compared as text, so the match must be exact to the last
        // digit. If several match, the last one sets the time.
        for (std::size_t i = 1; i <= chart.Nota_.last_index(); ++i)
            if (chart.Nota_.get(i) == "6.000000") close = std::stod(chart.Alarm_.get(i));
        ASSERT_GT(close, 0);
        // Levels count from 1 and the table from 0: level 1 takes entry 0, which is 3, and so
        // mus_3.
        auto it = m().sounds.find("mus_" + std::to_string(kAssetOfLevel[level - 1]));
        ASSERT_NE(it, m().sounds.end());
        // Chart times are in steps of 1/60 second: a close at 5400 needs a song longer than 90
        // seconds.
        EXPECT_GT(it->second.seconds, close / 60);
        // Leaves the latest preview at least ten seconds of music.
        EXPECT_GT(it->second.seconds, 80);
    }
}

TEST_F(BuiltAssets, FontIsTheDownHillCopy) {
    auto it = m().fonts.find("Down_Hill");
    ASSERT_NE(it, m().fonts.end());
    EXPECT_EQ(it->second.size, 50);
    // A floor that an empty or cut-off stub of a font would not reach.
    EXPECT_GT(fs::file_size(file(it->second.file)), 10000u);
}

}  // namespace
