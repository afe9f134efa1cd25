// The game on the wall clock: the simulator's --real mode, on the SDL backend
// (offscreen GL, the mixer's dummy device) and the real loop, with each
// presented frame held 17 ms as a display-bound swap would hold it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string out;
};

class RealPlay : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zorvane_real_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // flags: "" for the headless simulator's virtual clock.
    Result sim(const std::string& flags, const std::string& script) {
        const fs::path path = dir_ / "script.sim";
        std::ofstream(path) << script;
        const fs::path save = dir_ / ("save" + std::to_string(++runs_));
        fs::create_directories(save);
#ifdef _WIN32
        // The child inherits the driver; Windows' offscreen driver needs EGL,
        // so there the windows driver draws. cmd.exe takes double quotes and
        // strips one more pair around the whole line.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto q = [](const fs::path& p) {
            return "\"" + fs::absolute(p).make_preferred().string() + "\"";
        };
        const std::string cmd = "\"" + q(ZORVANE_SIM_BIN) + " " + flags + " --save-dir " + q(save) +
                                " " + q(path) + " 2>&1\"";
        FILE* pipe = _popen(cmd.c_str(), "r");
#else
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(ZORVANE_SIM_BIN) + "' " + flags + " --save-dir '" +
                                save.string() + "' '" + path.string() + "' 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
#endif
        Result r{0, ""};
        std::array<char, 4096> buf;
        while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
#ifdef _WIN32
        r.status = _pclose(pipe);
#else
        const int raw = pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
        return r;
    }

    fs::path dir_;
    int runs_ = 0;
};

const char* kLevel1Insane =
    "set nivel 1\nset dificultad \"INSANE\"\nset gamemodes 2\nset menu_song 3\n";

// The strings of one array of the `chart` command's JSON line.
std::vector<std::string> json_strings(const std::string& line, const std::string& key) {
    std::vector<std::string> out;
    std::size_t at = line.find("\"" + key + "\":[");
    if (at == std::string::npos) return out;
    at = line.find('[', at) + 1;
    const std::size_t end = line.find(']', at);
    while (at < end) {
        const std::size_t open = line.find('"', at);
        if (open == std::string::npos || open > end) break;
        const std::size_t close = line.find('"', open + 1);
        out.push_back(line.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return out;
}

// Presses of the first `notes` notes at the moments their sounds are heard:
// the level's song starts in the step bringing it to 2.502222 s, a note's
// sound lies at its chart time in the song, and the device plays what it
// takes one 1024-sample buffer later.
std::string presses_at_heard_onsets(const std::string& chart_line, int notes, double& last) {
    const std::vector<std::string> times = json_strings(chart_line, "Alarm_");
    const std::vector<std::string> lanes = json_strings(chart_line, "Nota_");
    const char keys[] = {'A', 'S', 'J', 'K', 'L'};  // lanes 1..5 on "INSANE"
    std::ostringstream s;
    int n = 0;
    for (std::size_t i = 0; i < times.size() && n < notes; ++i) {
        const int lane = std::atoi(lanes[i].c_str());
        if (lane < 1 || lane > 5) continue;
        last = 2.502222 + std::atof(times[i].c_str()) / 60 + 1024.0 / 44100;
        s << "at " << last << " key " << keys[lane - 1] << "\n";
        ++n;
    }
    return s.str();
}

TEST_F(RealPlay, PressesAtTheHeardOnsetsScoreAsOnTheVirtualClock) {
    const Result chart = sim("", "chart 1\n");
    ASSERT_EQ(chart.status, 0) << chart.out;
    double last = 0;
    const std::string presses = presses_at_heard_onsets(chart.out, 40, last);
    // Well past the last note's judging.
    const long steps = std::lround((last + 0.8) * 900);
    const std::string script = std::string(kLevel1Insane) + "goto Niveles\n" + presses + "step " +
                               std::to_string(steps) + "\nprint judgements puntaje progree\n";
    const Result virtual_clock = sim("", script);
    ASSERT_EQ(virtual_clock.status, 0) << virtual_clock.out;
    // The best window centres on the heard sound: every press scores 1500.
    EXPECT_NE(virtual_clock.out.find("\"judgements\":[40,0,0,0,"), std::string::npos)
        << virtual_clock.out;
    EXPECT_NE(virtual_clock.out.find("\"puntaje\":60000"), std::string::npos)
        << virtual_clock.out;
    // A 40 ms stall of the frame once a second on top of the 17 ms frames.
    for (const char* flags : {"--real --frame-cost 17", "--real --frame-cost 17 --stall 40"}) {
        const Result real = sim(flags, script);
        ASSERT_EQ(real.status, 0) << flags << "\n" << real.out;
        EXPECT_EQ(real.out, virtual_clock.out) << flags;
    }
}

TEST_F(RealPlay, AutoplayOfLevelOneScoresEveryNote) {
    const Result r = sim("--real --frame-cost 17",
                         std::string(kLevel1Insane) +
                             "set hack 1\ngoto Niveles\nrun-until screen rm_menu max 200000\n"
                             "expect pianorecord3[1] 733500\n");
    EXPECT_EQ(r.status, 0) << r.out;
}

// Rows of the top-right corner holding the pause icon's cyan ring.
int pause_icon_rows(const fs::path& png, int& top) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int first = -1, last = -1;
    for (int y = 0; y < 400; ++y)
        for (int x = 600; x < s->w; ++x) {
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[0] < 140 && p[1] > 170 && p[2] > 200) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    SDL_FreeSurface(s);
    top = first;
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(RealPlay, TheLevelShowsOnePauseIconWhateverAFrameCosts) {
    const std::string at_five_seconds = std::string(kLevel1Insane) +
                                        "goto Niveles\nstep 4500\nscreenshot \"" +
                                        (dir_ / "shot.png").string() + "\"\n";
    int rows[2] = {}, tops[2] = {};
    const char* flags[2] = {"--real", "--real --frame-cost 17"};
    for (int i = 0; i < 2; ++i) {
        const Result r = sim(flags[i], at_five_seconds);
        ASSERT_EQ(r.status, 0) << r.out;
        rows[i] = pause_icon_rows(dir_ / "shot.png", tops[i]);
        ASSERT_GT(rows[i], 20) << flags[i];
    }
    // A second icon further down would stretch the ring's rows.
    EXPECT_NEAR(rows[1], rows[0], 2);
    EXPECT_NEAR(tops[1], tops[0], 2);
}

}  // namespace
