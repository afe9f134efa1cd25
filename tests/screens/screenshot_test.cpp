// The real GL renderer's picture of each screen, compared with a committed
// reference under a tolerance. Set ZORVANE_UPDATE_REFERENCES=1 to rewrite the
// references from this build (and look at them before committing).
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(__FILE__).parent_path();
const fs::path kReferences = kHere.parent_path() / "reference";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

bool load_png(const fs::path& path, Picture& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.string().c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    const bool ok = png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr);
    png_image_free(&img);
    return ok;
}

struct Difference {
    double mean = 0;          // mean absolute channel difference, 0 to 255
    double far_fraction = 0;  // pixels with a channel more than 32 apart
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    const std::size_t pixels = a.rgba.size() / 4;
    double sum = 0;
    std::size_t far = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        bool is_far = false;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(a.rgba[p * 4 + c] - b.rgba[p * 4 + c]);
            sum += diff;
            is_far |= diff > 32;
        }
        far += is_far;
    }
    d.mean = sum / (pixels * 3.0);
    d.far_fraction = static_cast<double>(far) / pixels;
    return d;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs shots/NAME.sim with the real renderer; false when this build has none.
bool shoot(const std::string& name, const fs::path& work, int& status, std::string& output) {
    const fs::path script = kHere / "shots" / (name + ".sim");
    const fs::path log = work / "sim.log";
    fs::create_directories(work / "save");
#ifdef _WIN32
    // cmd.exe: double quotes, and cd /d, which also changes the drive.
    const auto q = [](const fs::path& p) {
        return "\"" + fs::absolute(p).make_preferred().string() + "\"";
    };
    const std::string cmd = "cd /d " + q(work) + " && " + q(ZORVANE_SIM_BIN) +
                            " --sdl --seed 1 --save-dir save " + q(script) + " > " + q(log) +
                            " 2>&1";
#else
    const std::string cmd = "cd '" + work.string() +
                            "' && '" ZORVANE_SIM_BIN "' --sdl --seed 1 --save-dir save '" +
                            script.string() + "' > '" + log.string() + "' 2>&1";
#endif
    status = std::system(cmd.c_str());
    output = slurp(log);
    return !(status != 0 && output.find("--sdl is not available") != std::string::npos);
}

// A fade to black ends black, through the brightness and contrast effect too,
// so the next screen's black opening follows without a jump.
TEST(Fade, TheTitlesLastFrameIsBlack) {
    const fs::path work = zvtest::make_temp_dir();
    int status = 0;
    std::string output;
    if (!shoot("title_faded", work, status, output)) GTEST_SKIP() << "no real renderer";
    ASSERT_EQ(status, 0) << output;
    Picture got;
    ASSERT_TRUE(load_png(work / "title_faded.png", got));
    int brightest = 0;
    for (std::size_t p = 0; p < got.rgba.size(); p += 4)
        for (int c = 0; c < 3; ++c) brightest = std::max<int>(brightest, got.rgba[p + c]);
    EXPECT_LE(brightest, 3);
    std::error_code ec;  // Windows may still hold the folder a moment
    fs::remove_all(work, ec);
}

// Texts and banners stay inside the screen: nothing bright touches the edges
// where a caption would be cut or a banner run off.
TEST(Layout, CaptionsAndBannersStayInsideTheScreen) {
    struct Case {
        const char* shot;
        int x0, y0, x1, y1;  // a strip along an edge, inclusive
        const char* what;
    };
    const Case cases[] = {
        {"albums", 0, 1596, 719, 1599, "the bottom caption's descenders"},
        {"albums", 0, 0, 1, 1599, "the banners at the left edge"},
        {"albums", 718, 0, 719, 1599, "the banners at the right edge"},
        {"songs", 0, 0, 1, 1599, "the banners at the left edge"},
        {"songs", 718, 0, 719, 1599, "the banners at the right edge"},
    };
    for (const Case& c : cases) {
        const fs::path work = zvtest::make_temp_dir();
        int status = 0;
        std::string output;
        if (!shoot(c.shot, work, status, output)) GTEST_SKIP() << "no real renderer";
        ASSERT_EQ(status, 0) << output;
        Picture got;
        ASSERT_TRUE(load_png(work / (std::string(c.shot) + ".png"), got));
        int brightest = 0;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    brightest = std::max<int>(brightest, got.rgba[(y * got.width + x) * 4 + ch]);
        EXPECT_LT(brightest, 64) << c.shot << ": " << c.what;
        fs::remove_all(work);
    }
}

class Screenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(Screenshot, MatchesItsReference) {
    const std::string name = GetParam();
    const fs::path work = zvtest::make_temp_dir();
    int status = 0;
    std::string output;
    if (!shoot(name, work, status, output)) {
        fs::remove_all(work);
        GTEST_SKIP() << "this build has no real renderer";
    }
    const fs::path shot = work / (name + ".png");
    ASSERT_EQ(status, 0) << output;

    const fs::path reference = kReferences / (name + ".png");
    if (const char* u = std::getenv("ZORVANE_UPDATE_REFERENCES"); u && std::string(u) == "1") {
        fs::create_directories(kReferences);
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
    }
    Picture got, want;
    ASSERT_TRUE(load_png(shot, got)) << shot;
    ASSERT_TRUE(load_png(reference, want)) << reference;
    ASSERT_EQ(got.width, 720);
    ASSERT_EQ(got.height, 1600);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    const Difference d = compare(got, want);
    EXPECT_LT(d.mean, 3.0) << name << " mean channel difference";
    EXPECT_LT(d.far_fraction, 0.01) << name << " share of pixels far off";
    if (HasFailure()) {
        const fs::path kept = fs::temp_directory_path() / ("zorvane-" + name + "-got.png");
        fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << "this run's picture kept as " << kept;
    }
    // Windows may still hold the folder a moment after the run that worked in it.
    std::error_code ec;
    fs::remove_all(work, ec);
}

INSTANTIATE_TEST_SUITE_P(Screens, Screenshot,
                         ::testing::Values("title", "albums", "songs", "playing", "paused",
                                           "complete"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
