// Damaged "data.ini" at start-up: every key is read, or the file is kept
// aside as it was and the game starts from the defaults. Nothing readable is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/state.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// A full file whose every value differs from the defaults.
std::string full_file() {
    std::ostringstream out;
    out << "[Niveles]\ndificultad=\"EASY\"\ngamemodes=1.000000\ncalibration=45.000000\n";
    // Each score names its table and level, so table 2, level 7 holds 2007 and a value read into
    // the wrong place shows. Index 0 is written as 0 and not checked later.
    for (int t = 1; t <= 3; ++t)
        for (int i = 0; i <= 40; ++i)
            out << "global.pianorecord" << t << "[" << i << "]=" << (i ? t * 1000 + i : 0)
                << ".000000\n";
    return out.str();
}

// Must match the values full_file writes. Exact comparison of doubles is fine here because all of
// them are small whole numbers.
bool holds_full_file(const zv::GameState& g) {
    if (g.dificultad != "EASY" || g.gamemodes != 1 || g.calibration != 45) return false;
    const std::array<double, 41>* tables[] = {&g.pianorecord1, &g.pianorecord2, &g.pianorecord3};
    for (int t = 0; t < 3; ++t)
        for (int i = 1; i <= 40; ++i)
            if ((*tables[t])[i] != (t + 1) * 1000 + i) return false;
    return true;
}

// The counterpart for a fresh start. No value here equals one in full_file, so a state that took
// over even a single setting or score from the file fails.
bool holds_defaults(const zv::GameState& g) {
    if (g.dificultad != "INSANE" || g.gamemodes != 2 || g.calibration != 60) return false;
    for (int i = 1; i <= 40; ++i)
        if (g.pianorecord1[i] || g.pianorecord2[i] || g.pianorecord3[i]) return false;
    return true;
}

// Works for ASCII only: each character becomes two bytes, one of them zero. "[" turns into 5B 00
// in little-endian order and 00 5B in big-endian order, after the mark that tells the two apart.
std::string utf16(const std::string& ascii, bool big_endian) {
    std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += big_endian ? '\0' : c;
        out += big_endian ? c : '\0';
    }
    return out;
}

// Binary mode keeps line ends as they are, so before and after compare byte for byte. A file that
// cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the game looks for them.
void plant(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Names in the folder other than "data.ini".
std::vector<std::string> others(const fs::path& dir) {
    std::vector<std::string> out;
    // Lists directories as well as files, since a directory called data.ini is moved aside whole.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "data.ini") out.push_back(e.path().filename().string());
    return out;
}

// EveryKey wants all values loaded and no other file left behind, KeptAside wants defaults with
// the old bytes under a new name, and Untouched wants defaults with the file still in its place.
enum class Want { EveryKey, KeptAside, Untouched };

// plant fills the folder while it is still writable; read_only_folder takes effect only
// afterwards.
struct DamagedCase {
    const char* name;
    std::function<void(const fs::path& dir)> plant;
    bool read_only_folder;
    Want want;
};

std::string binary_copy() {
    std::string bytes = full_file();
    // The first zero byte lands at offset 7, on the "s" of "[Niveles]", so the section name itself
    // is broken; the others follow every 97 bytes.
    for (std::size_t i = 7; i < bytes.size(); i += 97) bytes[i] = '\0';
    return bytes + "\x89\xff\x01";
}

const DamagedCase kCases[] = {
    {"over 4 MB with the section at the end",
     [](const fs::path& d) {
         // 5 MiB of comment characters come first, so a reader that stops after 4 MB would never
         // reach the section.
         plant(d / "data.ini", std::string(5 << 20, ';') + "\n" + full_file());
     },
     false, Want::EveryKey},
    {"UTF-16 LE with a byte-order mark",
     [](const fs::path& d) { plant(d / "data.ini", utf16(full_file(), false)); }, false,
     Want::EveryKey},
    {"UTF-16 BE with a byte-order mark",
     [](const fs::path& d) { plant(d / "data.ini", utf16(full_file(), true)); }, false,
     Want::EveryKey},
    {"UTF-16 without a byte-order mark",
     [](const fs::path& d) { plant(d / "data.ini", utf16(full_file(), false).substr(2)); },
     false, Want::KeptAside},
    {"binary", [](const fs::path& d) { plant(d / "data.ini", binary_copy()); }, false,
     Want::KeptAside},
    {"larger than any settings file",
     [](const fs::path& d) {
         // The settings come first and are readable, so size alone decides this case: 65 MiB of
         // filler follow, and the file must be kept aside whole.
         plant(d / "data.ini", full_file() + std::string(65 << 20, ';'));
     },
     false, Want::KeptAside},
    {"text with no section the game knows",
     [](const fs::path& d) { plant(d / "data.ini", "[Other]\nkey=1\nnotes\n"); }, false,
     Want::KeptAside},
    {"a directory named data.ini",
     [](const fs::path& d) {
         // The file inside gives the directory a content that can be compared once it has been
         // moved.
         fs::create_directory(d / "data.ini");
         plant(d / "data.ini" / "inside", full_file());
     },
     false, Want::KeptAside},
    {"read-only folder", [](const fs::path& d) { plant(d / "data.ini", full_file()); }, true,
     Want::EveryKey},
    {"read-only folder, binary file",
     [](const fs::path& d) { plant(d / "data.ini", binary_copy()); }, true, Want::Untouched},
};

// Runs one case; false with the reason printed when it went wrong.
// `as_player` runs once the game's assets are loaded, before the save folder is touched.
bool run_case(const DamagedCase& c, const std::function<bool(const fs::path&)>& as_player = {}) {
    zvtest::Harness h;
    const fs::path dir = h.save_dir;
    // Comes before planting, so that the files created next belong to the user who will run the
    // game.
    if (as_player && !as_player(dir)) return false;
    c.plant(dir);
    const bool was_dir = fs::is_directory(dir / "data.ini");
    // Taken before the game starts, as it may rewrite or move the file. For a directory the file
    // inside stands for the whole.
    const std::string before = was_dir ? slurp(dir / "data.ini" / "inside") : slurp(dir / "data.ini");
    // Without the write bit, files can still be listed and opened, but none can be created,
    // renamed or removed in the folder.
    if (c.read_only_folder) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

    h.enter("rm_valores");
    h.step(5);
    // Write access returns before the checks, so only the start-up and the five steps above run
    // under the restriction.
    if (c.read_only_folder) fs::permissions(dir, fs::perms::owner_all);

    const auto& g = h.state();
    const auto rest = others(dir);
    bool ok = true;
    // Records the failure and carries on, so one run can report several. The flag is needed
    // besides ADD_FAILURE because a failure recorded in a forked child does not reach the parent's
    // results.
    auto fail = [&](const std::string& why) {
        ADD_FAILURE() << c.name << ": " << why;
        ok = false;
    };
    switch (c.want) {
        case Want::EveryKey:
            if (!holds_full_file(g)) fail("not every key was read");
            if (!rest.empty()) fail("left " + rest.front() + " in the folder");
            if (c.read_only_folder) {
                if (slurp(dir / "data.ini") != before) fail("the file changed");
            } else {
                // Written back as UTF-8, with every value it held.
                rt::IniStore ini(dir.string());
                ini.open("data.ini");
                // Reads the file again through a store of its own, so this tests what is on disk
                // and not what is in memory. A missing key gives the default 0, which differs from
                // 3001 to 3040.
                for (int i = 1; i <= 40; ++i)
                    if (ini.read_real("Niveles", "global.pianorecord3[" + std::to_string(i) + "]",
                                      0) != 3000 + i)
                        fail("a best score did not survive the write-back");
            }
            break;
        case Want::KeptAside: {
            if (!holds_defaults(g)) fail("did not start from the defaults");
            // rfind with position 0 tests whether the name starts with the prefix. Anything but
            // exactly one such entry ends the case here, because the lines below need that entry.
            if (rest.size() != 1 || rest.front().rfind("data.ini.unreadable-", 0) != 0) {
                fail("the file was not moved aside");
                break;
            }
            const fs::path aside = dir / rest.front();
            if ((was_dir ? slurp(aside / "inside") : slurp(aside)) != before)
                fail("the file moved aside is not as it was");
            // Keeping the old file is not enough: a new regular file must stand in its place, also
            // where data.ini was a directory.
            if (!fs::is_regular_file(dir / "data.ini")) fail("no fresh data.ini");
            break;
        }
        // In a folder that cannot be written the file cannot be renamed, so the game has to start
        // from defaults and leave the bytes alone.
        case Want::Untouched:
            if (!holds_defaults(g)) fail("did not start from the defaults");
            if (!rest.empty()) fail("left " + rest.front() + " in the folder");
            if (slurp(dir / "data.ini") != before) fail("the file changed");
            break;
    }
    return ok;
}

TEST(DamagedSave, EveryKeyIsReadOrTheFileIsKeptAsideUntouched) {
    for (const auto& c : kCases) {
        if (!c.read_only_folder) {
            EXPECT_TRUE(run_case(c)) << c.name;
            continue;
        }
#ifdef _WIN32
        // Windows keeps no read-only flag on folders, so there is no such case.
        continue;
#else
        // The superuser writes through folder permissions, so a read-only
        // folder is tried as an ordinary user, in a child process.
        const pid_t pid = fork();
        // fork gives a negative number when no child could be made, and 0 in the child.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The build tree may be closed to that user, so the assets load first;
            // the save folder then becomes the user's own.
            const auto become_user = [](const fs::path& dir) {
                // The order matters: changing the owner and the group needs the superuser's
                // rights, which setuid gives up, so it comes last. A run that is not the
                // superuser's already meets the permissions and changes nothing.
                return geteuid() != 0 || (chown(dir.c_str(), 65534, 65534) == 0 &&
                                          setgid(65534) == 0 && setuid(65534) == 0);
            };
            // _exit ends the child at once, so it neither goes on with the remaining tests nor
            // runs the parent's exit handlers. The exit code is the only result it passes back.
            _exit(run_case(c, become_user) ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code, so WIFEXITED comes first and a crash counts
        // as a failure.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
#endif
    }
}

}  // namespace
