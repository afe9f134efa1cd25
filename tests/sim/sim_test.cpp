// The simulator as a command: exit statuses and what `print` writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "support/harness.h"

namespace {

// The status is the exit code, or -1 on POSIX when the process did not exit normally. The text
// holds standard output and standard error together.
struct Result {
    int status;
    std::string out;
};

// `script_arg` names the script on the command line; by default the file written.
Result run_sim(const std::string& script, const std::string& seed = "3",
               const std::string& script_arg = "") {
    const std::string dir = zvtest::make_temp_dir();
    const std::string path = dir + "/script.sim";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the simulator opens it.
    std::ofstream(path) << script;
    const std::string script_file = script_arg.empty() ? path : script_arg;
#ifdef _WIN32
    // cmd.exe takes double quotes, and strips one more pair around the whole line.
    const auto q = [](const std::string& s) { return "\"" + s + "\""; };
    const auto native = [](const std::string& p) {
        return std::filesystem::absolute(p).make_preferred().string();
    };
    const std::string cmd = "\"" + q(native(ZORVANE_SIM_BIN)) + " --seed " + q(seed) +
                            " --save-dir " + q(native(dir + "/save")) + " " +
                            q(native(script_file)) + " 2>&1\"";
    FILE* pipe = _popen(cmd.c_str(), "r");
#else
    // Single quotes keep even an empty seed as an argument of its own. A value containing a single
    // quote would break the command.
    const std::string cmd = std::string("'") + ZORVANE_SIM_BIN + "' --seed '" + seed +
                            "' --save-dir '" + dir + "/save' '" + script_file + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
#endif
    Result r{0, ""};
    // Output is read to its end before closing, so the child cannot stall on a full pipe. A line
    // longer than the buffer arrives in pieces that are simply joined.
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
#ifdef _WIN32
    r.status = _pclose(pipe);
#else
    // On POSIX this is a wait status, not an exit code, and has to be unpacked.
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    std::filesystem::remove_all(dir);
    return r;
}

TEST(Simulator, PrintsJsonLinesAndPassesGoodExpects) {
    const Result r = run_sim(
        "# comment\n"
        "set nivel 4\nset name_song \"Rise Up\"\nstep 3\n"
        "print screen step nivel name_song\n"
        "expect nivel 4\nexpect screen \"rm_valores\"\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("{\"screen\":\"rm_valores\",\"step\":3,\"nivel\":4,\"name_song\":\"Rise Up\"}"),
              std::string::npos)
        << r.out;
}

TEST(Simulator, AWrongExpectExitsOneAndAScriptErrorTwoWithItsLine) {
    const Result wrong = run_sim("step\nexpect nivel 2\n");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.out.find("expect nivel"), std::string::npos) << wrong.out;

    const Result bad = run_sim("step\n\nfly away\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("line 3"), std::string::npos) << bad.out;

    // Running out of steps before the screen appears counts as a failed expectation, while text
    // given for a number is a script error.
    EXPECT_EQ(run_sim("run-until screen rm_menu max 5\n").status, 1);
    EXPECT_EQ(run_sim("set nivel \"nine\"\n").status, 2);
}

TEST(Simulator, NumbersThatDoNotFitTheirUseAreScriptErrorsWithTheirLine) {
    for (const char* line :
         {"step 1e300", "step nan", "step -1", "step 2.5", "run-until screen rm_menu max 1e300",
          "key code:1e300", "key-down code:inf", "finger-down 1e300 10 10", "finger-up -1e19",
          "chart 1e300", "set nivel 1e300", "set nivel nan", "pointer-down nan 3",
          "dt inf", "at 1 finger-down 1e300 10 10", "at 1 finger-up nan"}) {
        const Result r = run_sim(std::string("step\n") + line + "\nstep\n");
        EXPECT_EQ(r.status, 2) << line << ": " << r.out;
        EXPECT_NE(r.out.find("line 2"), std::string::npos) << line << ": " << r.out;
    }
}

TEST(Simulator, RefusesWhatItCannotRun) {
    const std::string dir = zvtest::make_temp_dir();
    const Result folder = run_sim("", "3", dir);
    EXPECT_EQ(folder.status, 2) << folder.out;
    EXPECT_NE(folder.out.find("directory"), std::string::npos) << folder.out;
    std::filesystem::remove_all(dir);
    // The folder is already removed, so this path names a file that cannot exist.
    EXPECT_EQ(run_sim("step\n", "3", dir + "/none.sim").status, 2);
    // The last seed is 2^64, one more than an unsigned 64-bit number holds; 2^64 - 1 just below is
    // accepted.
    for (const char* seed : {"abc", "-1", "", "12x", "18446744073709551616"})
        EXPECT_EQ(run_sim("step\n", seed).status, 2) << seed;
    EXPECT_EQ(run_sim("step\n", "18446744073709551615").status, 0);
#ifndef _WIN32
    // A frame cost is slept: one longer than the clock can count is refused.
    for (const char* args : {"--real --frame-cost 1e300", "--real --stall inf", "--real --stall -1"}) {
        // Standard input is empty, so no script line can be the cause of status 2; it has to come
        // from the options.
        const std::string cmd = std::string("'") + ZORVANE_SIM_BIN + "' " + args + " - </dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << args;
    }
#endif
}

TEST(Simulator, PrintsAChartAsItsFunctionFillsIt) {
    const Result r = run_sim("chart 1\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // Searching backwards from position 0 matches only at the very start, so nothing may be
    // printed before the chart.
    EXPECT_EQ(r.out.rfind("{\"Alarm_\":[\"192.000000\",\"210.000000\",\"228.000000\",", 0), 0u)
        << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("\"10015.000000\"],\"Nota_\":[\"3.000000\",\"4.000000\""), std::string::npos);
}

}  // namespace

namespace {

// 2700 steps in 3.0 s make 900 a second, so step 2700 ends at 3.0 and step 2701 at about 3.0011.
// Each key therefore adds one shot in its own step. The closing `at 1` names a time already past,
// and its key goes into the next step.
TEST(Simulator, AtSendsInputToTheStepThatCoversItsTimeOnTheScreen) {
    // A shot leaves the hit line in the step its key is pressed; 3.0 s after
    // the level began is the end of its 2700th step, 3.0005 s in the 2701st.
    const Result r = run_sim(
        "set nivel 1\nset dificultad \"INSANE\"\ngoto Niveles\n"
        "at 3.0 key A\nat 3.0005 key S\nstep 2699\nexpect count:obj_bala 0\n"
        "step 1\nexpect count:obj_bala 1\nstep 1\nexpect count:obj_bala 2\n"
        "at 1 key A\nstep 1\nexpect count:obj_bala 3\n");
    EXPECT_EQ(r.status, 0) << r.out;
    // `at` accepts input commands only, and the command needs its arguments.
    EXPECT_EQ(run_sim("at 1 print screen\n").status, 2);
    EXPECT_EQ(run_sim("at 1 key\n").status, 2);
}

}  // namespace
