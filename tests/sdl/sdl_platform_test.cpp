// The game on the system it was built for, with that system's kind as the SDL
// backend reports it: Windows in a Windows build, run under Wine here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#endif

#include "core/state.h"
#include "core/text_outline.h"
#include "platform/sdl/save_folder.h"
#include "platform/sdl/sdl_services.h"
#include "screens/obj_button.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

constexpr rt::OsKind kBuiltFor =
#ifdef _WIN32
    rt::OsKind::Windows;
#else
    rt::OsKind::Linux;
#endif

TEST(Platform, ReportsTheSystemItWasBuiltFor) { EXPECT_EQ(rt::running_os(), kBuiltFor); }

struct Writer : rt::Object<Writer> {
    static constexpr const char* type_name = "PlatformOutlineWriter";
    void on_draw_screen() override {
        rt::game().draw().set_font("Down_Hill");
        zv::draw_text_outline(360, 800, "SCORE#12", 4, 0, 15, 1, 1, 0);
    }
};

std::vector<rt::DrawCall> outlined_text_on(rt::OsKind os) {
    zvtest::Harness h;
    h.p.services.set_os(os);
    h.game().add_screen({.name = "outline", .placements = {rt::place<Writer>(0, 0)}, .setup = nullptr});
    h.enter("outline");
    h.step();
    return h.p.renderer.last_frame(rt::DrawCall::Kind::Text);
}

TEST(Platform, OutlinedTextIsDrawnAsOnAndroid) {
    const auto here = outlined_text_on(rt::running_os());
    const auto android = outlined_text_on(rt::OsKind::Android);
    ASSERT_EQ(here.size(), 16u) << "fifteen copies and the text";
    ASSERT_EQ(here.size(), android.size());
    for (std::size_t k = 0; k < here.size(); ++k) {
        EXPECT_EQ(here[k].x, android[k].x) << k;
        EXPECT_EQ(here[k].y, android[k].y) << k;
        EXPECT_EQ(here[k].color, android[k].color) << k;
        EXPECT_EQ(here[k].text, android[k].text) << k;
    }
}

// One menu button: on Android key code 96 switches autoplay once; elsewhere
// it does nothing.
TEST(Platform, KeyCode96SwitchesAutoplayOnAndroidOnly) {
    zvtest::Harness h;
    h.p.services.set_os(rt::running_os());
    h.game().add_screen(
        {.name = "one_button", .placements = {rt::place<zv::obj_button>(100, 100)}, .setup = nullptr});
    h.enter("one_button");
    for (double start : {0.0, 1.0}) {
        zv::state().hack = start;
        h.key_down(zv::obj_button::kAutoplayKey);
        h.step();
        h.key_up(zv::obj_button::kAutoplayKey);
        h.step();
        const double want = rt::running_os() == rt::OsKind::Android ? 1 - start : start;
        EXPECT_EQ(zv::state().hack, want) << "from " << start;
    }
}

// The per-user folder: on Windows the roaming application data, on Linux the
// XDG data home (pointed at a scratch folder here, so no real one is made).
TEST(Platform, SavesInThePlayersOwnDataFolder) {
    const fs::path scratch = zvtest::make_temp_dir();
#ifdef _WIN32
    PWSTR roaming = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming), S_OK);
    const fs::path base = roaming;
    CoTaskMemFree(roaming);
#else
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string remembered = old ? old : "";
    ::setenv("XDG_DATA_HOME", scratch.string().c_str(), 1);
    const fs::path base = scratch;
#endif
    const fs::path want = base / "Hollowfen" / "Zorvane";
    const bool existed = fs::exists(want);
    const fs::path dir = rt::per_user_save_folder();
#ifndef _WIN32
    if (old) ::setenv("XDG_DATA_HOME", remembered.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
#endif
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    std::error_code ec;
    // The folder's name ends in a separator.
    EXPECT_EQ((dir / "").lexically_normal(), (want / "").lexically_normal());
    if (!existed) fs::remove(want, ec), fs::remove(want.parent_path(), ec);
    fs::remove_all(scratch, ec);
}

// The save folder's lock in its form for this system: a second holder is
// turned away until the first lets go. (The start-up checks that run two games
// use POSIX process control, so on Windows this is where the lock is tried.)
TEST(Platform, TheSaveFolderLockHoldsAgainstASecondHolderUntilReleased) {
    const std::string dir = zvtest::make_temp_dir();
    {
        rt::FolderLock first;
        ASSERT_EQ(first.lock(dir), rt::FolderLock::Result::Held) << first.error();
        rt::FolderLock second;
        EXPECT_EQ(second.lock(dir), rt::FolderLock::Result::Busy) << second.error();
    }
    {
        rt::FolderLock after;
        EXPECT_EQ(after.lock(dir), rt::FolderLock::Result::Held) << after.error();
        EXPECT_TRUE(fs::exists(fs::path(dir) / rt::FolderLock::kFileName));
        rt::FolderLock elsewhere;
        EXPECT_EQ(elsewhere.lock(dir + "/no such folder"), rt::FolderLock::Result::Failed);
        EXPECT_FALSE(elsewhere.error().empty());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
