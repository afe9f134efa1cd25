// Start-up, "data.ini" and the end-of-level save.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "core/game_start.h"
#include "core/state.h"
#include "support/harness.h"

namespace {

// Start-up is run by entering "rm_valores" on a new harness, and the tests then compare the global
// state with what "data.ini" holds. A test that needs an existing file has to write and close it
// before entering, because that is when it is read. Values are read back through a separate store
// on the same folder, or as raw text where the exact spelling matters. Best scores go the other
// way: they change in memory and reach the file through Game_End.
int count_keys(const std::string& text) {
    int n = 0;
    for (std::size_t p = text.find('='); p != std::string::npos; p = text.find('=', p + 1)) ++n;
    return n;
}

// Opens its own store, so it sees what is in the file and not what the game holds in memory. The
// odd default keeps a missing key apart from a stored 0.
double ini_number(zvtest::Harness& h, const std::string& key) {
    rt::IniStore ini(h.save_dir);
    ini.open("data.ini");
    return ini.read_real("Niveles", key, -12345);
}

TEST(GameStart, FirstRunWithoutDataFileWritesEveryKeyWithDefaults) {
    zvtest::Harness h;
    h.enter("rm_valores");
    const auto& g = h.state();
    EXPECT_EQ(g.dificultad, "INSANE");
    EXPECT_EQ(g.gamemodes, 2);
    EXPECT_EQ(g.calibration, 60);
    EXPECT_EQ(g.menu_song, 5);
    EXPECT_EQ(g.nivel, 1);
    EXPECT_EQ(g.name_song, "No Song");
    for (int i = 0; i <= 40; ++i) EXPECT_EQ(g.pianorecord2[i], 0);
    const std::string text = h.read_save("data.ini");
    // Three record tables with indices 0 to 40 give 3 x 41 = 123 keys, and gamemodes, dificultad
    // and calibration make 126.
    EXPECT_EQ(count_keys(text), 126);
    EXPECT_NE(text.find("global.pianorecord1[0]=0.000000"), std::string::npos);
    EXPECT_NE(text.find("global.pianorecord3[40]="), std::string::npos);
    EXPECT_NE(text.find("dificultad=\"INSANE\""), std::string::npos);
    EXPECT_NE(text.find("calibration=60.000000"), std::string::npos);
    // The start-up music loops, silent until the title fades it in.
    EXPECT_EQ(h.p.audio.started().front(), "mus_5");
    EXPECT_TRUE(h.p.audio.voices().front().loop);
    EXPECT_EQ(h.p.services.ad_inits, 0);  // not on this system
}

TEST(GameStart, ReadsWhatTheFileHasAndFillsTheRest) {
    zvtest::Harness h;
    {
        // The inner block closes the stream, which flushes the text to disk before start-up reads
        // it.
        std::ofstream f(h.save_path("data.ini"));
        // Numbers appear both bare and in quotes, and both forms must be read as numbers.
        f << "[Niveles]\ngamemodes=1\ndificultad=\"EASY\"\nglobal.pianorecord1[0]=999\n"
             "global.pianorecord1[7]=\"4200.000000\"\nglobal.pianorecord2[40]=12\n";
    }
    h.enter("rm_valores");
    const auto& g = h.state();
    EXPECT_EQ(g.gamemodes, 1);
    EXPECT_EQ(g.dificultad, "EASY");
    EXPECT_EQ(g.calibration, 60);
    EXPECT_EQ(g.pianorecord1[0], 0);  // index 0 is never read
    EXPECT_EQ(g.pianorecord1[7], 4200);
    EXPECT_EQ(g.pianorecord2[40], 12);
    EXPECT_EQ(ini_number(h, "calibration"), 60);
    EXPECT_EQ(ini_number(h, "global.pianorecord1[0]"), 0);  // written back as 0
    // Still 126: the keys already in the file are reused and not added a second time.
    EXPECT_EQ(count_keys(h.read_save("data.ini")), 126);
}

TEST(GameStart, ValuesTheGameNeverWritesAreKeptAsFound) {
    zvtest::Harness h;
    {
        std::ofstream f(h.save_path("data.ini"));
        f << "[Niveles]\ngamemodes=3\ndificultad=\"NIGHTMARE\"\ncalibration=\"fast\"\n";
    }
    h.enter("rm_valores");
    EXPECT_EQ(h.state().dificultad, "NIGHTMARE");
    EXPECT_EQ(h.state().gamemodes, 3);
    // The text "fast" stays in the file, while play uses the default of 60.
    EXPECT_EQ(zv::effective_calibration(), 60);  // the level still plays at a working rate
    const std::string text = h.read_save("data.ini");
    EXPECT_NE(text.find("calibration=\"fast\""), std::string::npos);
    EXPECT_NE(text.find("dificultad=\"NIGHTMARE\""), std::string::npos);
}

// A value that no level could play, or that would overflow a conversion, is
// refused: it plays as the default and the file keeps it as the player wrote it.
TEST(GameStart, RefusedSettingsPlayAsTheDefaultAndStayInTheFile) {
    struct Case {
        const char* line;
        double calibration, gamemodes;
    };
    // The accepted calibration range includes both ends: 14.9 and 240.1 fall back to 60, while 15
    // and 240 are used as they are. Accepted values are spelt with six decimals, the form in which
    // start-up writes numbers, so the search for the line holds even if the value is written back.
    const Case cases[] = {
        {"calibration=0.001", 60, 2},     {"calibration=1e19", 60, 2},
        {"calibration=-60", 60, 2},       {"calibration=\"fast\"", 60, 2},
        {"calibration=14.9", 60, 2},      {"calibration=240.1", 60, 2},
        {"calibration=15.000000", 15, 2}, {"calibration=240.000000", 240, 2},
        {"gamemodes=1e20", 60, 2},        {"gamemodes=-1e20", 60, 2},
        {"gamemodes=3.000000", 60, 3},
    };
    for (const Case& c : cases) {
        // A new harness for each row keeps one row's file and state out of the next.
        zvtest::Harness h;
        {
            std::ofstream f(h.save_path("data.ini"));
            f << "[Niveles]\n" << c.line << "\n";
        }
        h.enter("rm_valores");
        EXPECT_EQ(zv::effective_calibration(), c.calibration) << c.line;
        EXPECT_EQ(h.state().gamemodes, c.gamemodes) << c.line;
        EXPECT_NE(h.read_save("data.ini").find(c.line), std::string::npos) << c.line;
    }
}

TEST(GameStart, AdvertServiceStartsOnAndroidOnly) {
    zvtest::Harness h;
    // The system has to be chosen before the screen is entered, since start-up decides there
    // whether to start the adverts.
    h.p.services.set_os(rt::OsKind::Android);
    h.enter("rm_valores");
    EXPECT_EQ(h.p.services.ad_inits, 1);
    EXPECT_EQ(h.p.services.ad_unit, ZORVANE_AD_UNIT_ID_FOR_TESTS);
}

TEST(GameEnd, WritesTheBestScoresAndLeavesTheSettings) {
    zvtest::Harness h;
    h.enter("rm_valores");
    {
        rt::IniStore ini(h.save_dir);
        ini.open("data.ini");
        ini.write_string("Niveles", "dificultad", "HARD");  // as if a button had written it
        ini.close();
    }
    h.state().pianorecord3[1] = 734000;
    // Memory now says EASY and the file says HARD, so the final check can tell whether Game_End
    // wrote the setting.
    h.state().dificultad = "EASY";
    EXPECT_EQ(ini_number(h, "global.pianorecord3[1]"), 0);  // memory only, until Game_End
    zv::Game_End();
    EXPECT_EQ(ini_number(h, "global.pianorecord3[1]"), 734000);
    rt::IniStore ini(h.save_dir);
    ini.open("data.ini");
    EXPECT_EQ(ini.read_string("Niveles", "dificultad", ""), "HARD");
}

TEST(GameStart, DeltaFactorFollowsTheStepAndCalibration) {
    zvtest::Harness h;
    h.enter("rm_valores");
    // The factor is the step's seconds times the calibration: 60 / 900, about 0.067 time units a
    // step.
    h.p.step_dt(1.0 / 900);
    h.state().calibration = 60;
    zv::update_delta_factor();
    EXPECT_NEAR(h.state().delta_factor, 60.0 / 900, 1e-9);
    // Zero and negative rates fall back to 60 and so give the same factor; used directly they
    // would stop or reverse play.
    for (double bad : {0.0, -30.0}) {
        h.state().calibration = bad;
        zv::update_delta_factor();
        EXPECT_NEAR(h.state().delta_factor, 60.0 / 900, 1e-9) << bad;
    }
}

}  // namespace
