// The INI store over damaged and hand-edited files: what can be read is read.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "runtime/ini.h"
#include "support/harness.h"

namespace {

// Gives the INI store damaged, hand-edited and random text and checks what can be read from it,
// then how it treats files on disk. The parsing tests work in memory with parse and serialise. The
// disk tests use a temporary folder of their own and go through open, a write and close, whose
// result tells whether the file was written. In the table of cases, <def> as the wanted text means
// that the key must not be found.
struct IniCase {
    const char* name;
    std::string text;
    std::string section, key;
    std::string want;  // read as text, default "<def>"
};

TEST(IniStore, ReadsWhatItCanFromDamagedFiles) {
    // The binary case passes its length, 16, because a string built from the bare literal would
    // end at the zero byte. It asks for an absent key, so it shows that parsing gets through, not
    // what a holds.
    const IniCase cases[] = {
        {"plain", "[Niveles]\ndificultad=\"HARD\"\n", "Niveles", "dificultad", "HARD"},
        {"crlf and bom", "\xEF\xBB\xBF[Niveles]\r\ngamemodes=1.000000\r\n", "Niveles", "gamemodes",
         "1.000000"},
        {"garbage lines", "@@@\n[Niveles]\n%%%%\nnot a pair\ncalibration = 45\n", "Niveles",
         "calibration", "45"},
        {"key before any section", "dificultad=EASY\n[Niveles]\n", "Niveles", "dificultad",
         "<def>"},
        {"duplicate keys keep the first", "[Niveles]\na=1\na=2\n", "Niveles", "a", "1"},
        {"section split in two", "[Niveles]\na=1\n[Other]\nb=2\n[Niveles]\nc=3\n", "Niveles", "c",
         "3"},
        {"single quotes", "[Niveles]\ndificultad='EASY'\n", "Niveles", "dificultad", "EASY"},
        {"unterminated section", "[Niveles\na=1\n", "Niveles", "a", "<def>"},
        {"binary", std::string("[Niveles]\na=\0\xff\x01\n", 16), "Niveles", "zz", "<def>"},
        {"empty", "", "Niveles", "a", "<def>"},
    };
    for (const auto& c : cases) {
        rt::IniStore ini;
        ini.parse(c.text);
        EXPECT_EQ(ini.read_string(c.section, c.key, "<def>"), c.want) << c.name;
    }
}

TEST(IniStore, NumbersThatAreNotNumbersTakeTheDefault) {
    rt::IniStore ini;
    // 7x is refused although it starts with a digit, and 1e999 lies beyond the largest double,
    // about 1.8e308. Quotes around a number do no harm.
    ini.parse("[s]\na=12.5\nb=abc\nc=\nd=7x\ne=\"60.000000\"\nf=nan\ng=1e999\n");
    EXPECT_DOUBLE_EQ(ini.read_real("s", "a", -1), 12.5);
    for (const char* k : {"b", "c", "d", "f", "g", "missing"})
        EXPECT_DOUBLE_EQ(ini.read_real("s", k, -1), -1) << k;
    EXPECT_DOUBLE_EQ(ini.read_real("s", "e", -1), 60);
}

TEST(IniStore, WritesSixDecimalsAndRoundTripsThroughTheFile) {
    const std::string dir = zvtest::make_temp_dir();
    rt::IniStore ini(dir);
    ini.open("data.ini");
    ini.write_real("Niveles", "calibration", 60);
    ini.write_string("Niveles", "dificultad", "INSA\nNE");  // a newline cannot break the file
    ASSERT_TRUE(ini.close());
    // The temporary file of the write is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator{}),
              1);
    rt::IniStore again(dir);
    again.open("data.ini");
    EXPECT_EQ(again.read_string("Niveles", "calibration", ""), "60.000000");
    // The newline is dropped; written as it was, it would have split the value over two lines.
    EXPECT_EQ(again.read_string("Niveles", "dificultad", ""), "INSANE");
    again.close();
    std::filesystem::remove_all(dir);
}

TEST(IniStore, KeysBeforeAnySectionAreWrittenBack) {
    rt::IniStore ini;
    ini.parse("a=1\n[Niveles]\nb=2\n");
    rt::IniStore back;
    // Keys without a section are read under the empty name. They have to be written ahead of the
    // first header, since below it they would belong to Niveles on the next read.
    back.parse(ini.serialise());
    EXPECT_EQ(back.read_string("", "a", "<def>"), "1");
    EXPECT_EQ(back.read_string("Niveles", "b", "<def>"), "2");
}

TEST(IniStore, WithoutASaveFolderNothingIsWritten) {
    const std::string dir = zvtest::make_temp_dir();
    const auto cwd = std::filesystem::current_path();
    // Working inside the empty folder makes a file written under its bare name show up in the
    // is_empty check.
    std::filesystem::current_path(dir);
    rt::IniStore ini("");
    EXPECT_EQ(ini.open("data.ini"), rt::IniStore::Opened::Missing);
    ini.write_real("Niveles", "gamemodes", 1);
    EXPECT_FALSE(ini.close());
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this line and later
    // tests get their working directory back.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}

TEST(IniStore, AFileItCannotReadIsNeverWrittenOverUntilSetAside) {
    const std::string dir = zvtest::make_temp_dir();
    // The length, 24, keeps the zero byte and the byte after it, which make the file unreadable
    // although its first lines are well formed.
    const std::string binary("[Niveles]\ngamemodes=1\n\0\x01", 24);
    std::ofstream(dir + "/data.ini", std::ios::binary) << binary;
    rt::IniStore ini(dir);
    EXPECT_EQ(ini.open("data.ini"), rt::IniStore::Opened::Unreadable);
    ini.write_real("Niveles", "gamemodes", 2);
    EXPECT_FALSE(ini.close());
    std::ifstream in(dir + "/data.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), binary);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator{}),
              1);

    ini.open("data.ini");
    // set_aside comes after the open that found the file unreadable and before the close, which
    // may then write under this name.
    EXPECT_TRUE(ini.set_aside());
    ini.write_real("Niveles", "gamemodes", 2);
    EXPECT_TRUE(ini.close());
    EXPECT_EQ(ini.open("data.ini"), rt::IniStore::Opened::Read);
    EXPECT_DOUBLE_EQ(ini.read_real("Niveles", "gamemodes", 0), 2);
    ini.close();
    std::filesystem::remove_all(dir);
}

TEST(IniStore, RefusesNamesThatLeaveTheSaveFolder) {
    const std::string dir = zvtest::make_temp_dir();
    // The save folder is one level down, so ../escape.ini would land in dir, where the test can
    // look for it and remove it.
    rt::IniStore ini(dir + "/inner");
    for (const char* bad : {"../escape.ini", "/tmp/abs.ini", "..", ""}) {
        ini.open(bad);
        ini.write_real("s", "k", 1);
        EXPECT_FALSE(ini.close()) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/escape.ini"));
    std::filesystem::remove_all(dir);
}

TEST(IniStore, RandomBytesNeverCrashOrHang) {
    std::mt19937 rng(7);
    const std::string alphabet = "[]=\n\r\"' ab;#\xEF\xBB\xBF\0\xff";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int len = static_cast<int>(rng() % 400);
        for (int i = 0; i < len; ++i) text += alphabet[rng() % alphabet.size()];
        rt::IniStore ini;
        ini.parse(text);
        ini.read_real("a", "b", 0);
        rt::IniStore back;
        back.parse(ini.serialise());  // what we write we can read again
        // The two written forms are compared, not the input: the first parse may drop garbage, but
        // a second pass must change nothing more.
        EXPECT_EQ(back.serialise(), ini.serialise());
    }
    // A big file is read whole, however far its section is.
    const std::string dir = zvtest::make_temp_dir();
    {
        // The junk has no line break, so the section follows a single line of 20 MiB. The end of
        // this block closes the stream, which puts the data on disk before the store opens it.
        std::ofstream big(dir + "/data.ini", std::ios::binary);
        const std::string junk(1 << 20, 'x');
        for (int i = 0; i < 20; ++i) big << junk;
        big << "\n[Niveles]\ngamemodes=1\n";
    }
    rt::IniStore ini(dir);
    ini.open("data.ini");
    EXPECT_DOUBLE_EQ(ini.read_real("Niveles", "gamemodes", 0), 1);
    ini.close();
    std::filesystem::remove_all(dir);
}

}  // namespace
