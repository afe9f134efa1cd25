// The game binary's start-up on SDL's offscreen driver: damaged assets stop it
// with a message naming the file, a second game on one save folder is
// refused, and without a save folder nothing is written anywhere.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, not an
// error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A copy of the installed layout, bin/zorvane beside bin/assets, in a folder
// of its own; assets are links to the built ones unless a case replaces them.
struct GameCopy {
    fs::path root, bin, assets, home;

    GameCopy() {
        // Beside the built game, so the binary can be hard-linked.
        std::string tmpl = (fs::path(ZORVANE_GAME_BIN).parent_path() / "startup-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // mutable buffer.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        root = tmpl;
        bin = root / "bin";
        assets = bin / "assets";
        home = root / "home";
        fs::create_directories(assets);
        fs::create_directories(home);
        std::error_code ec;
        // A hard link works only within one file system. The error code, instead of an exception,
        // lets the next line fall back to a real copy.
        fs::create_hard_link(ZORVANE_GAME_BIN, bin / "zorvane", ec);
        if (ec) fs::copy_file(ZORVANE_GAME_BIN, bin / "zorvane");
        // Each entry gets a link of its own, so a case can replace one asset while the others
        // still lead to the built files.
        for (const auto& e : fs::directory_iterator(ZORVANE_ASSET_DIR))
            fs::create_symlink(e.path(), assets / e.path().filename());
    }
    ~GameCopy() {
        std::error_code ec;
        // Removes the links themselves, not the built assets they point to. The error code keeps
        // the destructor from throwing.
        fs::remove_all(root, ec);
    }

    void remove(const std::string& file) { fs::remove(assets / file); }
    // Replaces an asset by a copy changed by `edit`.
    void damage(const std::string& file, const std::function<void(std::string&)>& edit) {
        std::string bytes = slurp(fs::path(ZORVANE_ASSET_DIR) / file);
        edit(bytes);
        // The link has to go first: writing through it would overwrite the built asset that every
        // other case shares.
        fs::remove(assets / file);
        std::ofstream(assets / file, std::ios::binary) << bytes;
    }
    // Where saves are expected when HOME is the copy's home and XDG_DATA_HOME is unset, as start()
    // arranges.
    fs::path save_folder() const { return home / ".local/share/Hollowfen/Zorvane"; }
};

// Owns one game process. Declare it after its GameCopy, so that it is destroyed first and the
// process is gone before its folder is removed.
struct Running {
    pid_t pid = -1;
    fs::path log;

    // Exit status, or -1 when it still runs after `seconds`.
    int wait(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // WNOHANG makes waitpid return 0 while the child still runs, so the loop polls until
            // the deadline.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // Once reaped, the number may be given to another process. Clearing it keeps the
                // destructor from killing that one.
                pid = -1;
                // Death by signal is told apart from an ordinary exit: a segmentation fault,
                // signal 11, gives 139 and cannot pass for the expected status 1.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The process is left running and pid is kept, so the caller may wait again or let the
        // destructor end it.
        return -1;
    }
    std::string err() const { return slurp(log); }
    ~Running() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            // Blocks until the killed process is reaped, so no zombie stays behind.
            waitpid(pid, nullptr, 0);
        }
    }
};

// Starts the copy with its own home (or none) on the offscreen driver.
void start(const GameCopy& game, Running& run, bool with_home = true, const char* name = "err") {
    run.log = game.root / (std::string(name) + ".log");
    run.pid = fork();
    // The parent returns at once; everything below runs in the child.
    if (run.pid != 0) return;
    const int fd = ::open(run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sends standard error to the log that err() reads back.
    dup2(fd, 2);
    unsetenv("DISPLAY");
    // Otherwise an inherited XDG_DATA_HOME could lead the saves out of the copy, to the real
    // user's folder.
    unsetenv("XDG_DATA_HOME");
    if (with_home)
        setenv("HOME", game.home.c_str(), 1);
    else
        unsetenv("HOME");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Stray files with relative names then land in the copy's root, where the last test looks for
    // them.
    if (chdir(game.root.c_str()) != 0) _exit(126);
    execl((game.bin / "zorvane").c_str(), "zorvane", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the test program's own exit handlers and buffered
    // output, and 126 and 127 differ from the status 1 that the tests expect of a refusal.
    _exit(127);
}

struct AssetCase {
    const char* name;
    std::function<void(GameCopy&)> spoil;
    const char* named;  // the file the message must name
};

void cut_in_half(std::string& b) { b.resize(b.size() / 2); }

// The flipped-bit cases keep the file's length, so a check of size alone would not notice them.
const AssetCase kAssetCases[] = {
    {"no sprites.manifest", [](GameCopy& g) { g.remove("sprites.manifest"); }, "sprites.manifest"},
    {"no font.manifest", [](GameCopy& g) { g.remove("font.manifest"); }, "font.manifest"},
    {"no sounds.manifest", [](GameCopy& g) { g.remove("sounds.manifest"); }, "sounds.manifest"},
    {"no shader.manifest", [](GameCopy& g) { g.remove("shader.manifest"); }, "shader.manifest"},
    {"truncated PNG", [](GameCopy& g) { g.damage("spr_nota.png", cut_in_half); }, "spr_nota.png"},
    {"PNG with a flipped bit",
     [](GameCopy& g) { g.damage("spr_nota.png", [](std::string& b) { b[b.size() / 2] ^= 4; }); },
     "spr_nota.png"},
    {"truncated level OGG", [](GameCopy& g) { g.damage("mus_1.ogg", cut_in_half); }, "mus_1.ogg"},
    {"level OGG with a flipped bit",
     [](GameCopy& g) { g.damage("mus_1.ogg", [](std::string& b) { b[b.size() / 3] ^= 1; }); },
     "mus_1.ogg"},
    {"truncated effect OGG", [](GameCopy& g) { g.damage("snd_fail.ogg", cut_in_half); },
     "snd_fail.ogg"},
    {"truncated TTF", [](GameCopy& g) { g.damage("Down_Hill.ttf", cut_in_half); },
     "Down_Hill.ttf"},
    {"truncated shader",
     [](GameCopy& g) { g.damage("shd_bright_contrast.frag", cut_in_half); },
     "shd_bright_contrast.frag"},
};

TEST(GameStartup, ADamagedAssetFolderStopsItWithTheFileNamed) {
    for (const auto& c : kAssetCases) {
        // A fresh copy for each case, so that one case's damage does not reach the next.
        GameCopy game;
        c.spoil(game);
        Running run;
        start(game, run);
        // A game that is still running after a minute gives -1 and fails here as well.
        EXPECT_EQ(run.wait(60), 1) << c.name;
        EXPECT_NE(run.err().find(c.named), std::string::npos) << c.name << ": " << run.err();
        // The stop must come before a save file is created.
        EXPECT_FALSE(fs::exists(game.save_folder() / "data.ini")) << c.name;
    }
}

TEST(GameStartup, ASecondGameOnTheSameSaveFolderIsRefusedAndTouchesNothing) {
    GameCopy game;
    Running first;
    start(game, first, true, "first");
    const fs::path data = game.save_folder() / "data.ini";
    // Gives the first game up to 3000 * 20 ms, one minute, to create its save file, which shows
    // that it is up and using the folder.
    for (int i = 0; i < 3000 && !fs::exists(data); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(data)) << first.err();
    const std::string before = slurp(data);
    // The time is kept beside the contents, because rewriting the same bytes would leave the
    // contents equal.
    const auto written = fs::last_write_time(data);

    Running second;
    start(game, second, true, "second");
    EXPECT_EQ(second.wait(60), 1);
    EXPECT_NE(second.err().find("already running"), std::string::npos) << second.err();
    EXPECT_EQ(slurp(data), before);
    EXPECT_EQ(fs::last_write_time(data), written);
    EXPECT_EQ(first.wait(0.5), -1) << "the first game must play on: " << first.err();
}

TEST(GameStartup, WithoutASaveFolderItPlaysOnAndWritesNothing) {
    GameCopy game;
    Running run;
    start(game, run, false);
    // Here -1 is the wanted result: after four seconds the game is still running, and it has had
    // that time to write something.
    EXPECT_EQ(run.wait(4), -1) << run.err();
    EXPECT_NE(run.err().find("best scores and settings will not be kept"), std::string::npos)
        << run.err();
    // Nothing new in the working directory (the copy's own folder).
    for (const auto& e : fs::directory_iterator(game.root)) {
        const auto name = e.path().filename().string();
        EXPECT_TRUE(name == "bin" || name == "home" || name == "err.log") << name;
    }
    // The folder exists although HOME is unset, so anything in it would mean the game found it
    // another way.
    EXPECT_TRUE(fs::is_empty(game.home));
}

}  // namespace
