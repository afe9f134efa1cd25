/*
 * Runs a game for tests against a save folder of its own, which the constructor makes and the
 * destructor deletes. Construction resets the shared game state and fixes the random seed, so
 * tests do not affect each other and repeat exactly. A test then enters a screen or starts the
 * game before stepping it.
 */
#include "support/harness.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

namespace zvtest {

std::string make_temp_dir() {
#ifdef _WIN32
    // No mkdtemp: a random name, taken only if no folder has it yet.
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("zorvane-test-" + std::to_string(rd()));
        // False means the name is taken, so another is tried.
        if (std::filesystem::create_directory(dir)) return dir.string();
    }
    throw std::runtime_error("no fresh temporary folder");
#else
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorvane-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
#endif
}

Harness::Harness() : save_dir(make_temp_dir()), p(ZORVANE_ASSET_DIR, save_dir) {
    zv::state() = zv::GameState{};
    p.game->random().fix_seed(12345);
    zv::register_game(*p.game);
}

Harness::~Harness() {
    std::error_code ec;
    std::filesystem::remove_all(save_dir, ec);
}

void Harness::enter(const std::string& screen) { p.game->start_at(screen); }
void Harness::start() { p.game->start(); }

// A missing file reads as an empty string.
std::string Harness::read_save(const std::string& file) const {
    std::ifstream in(save_path(file), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Steps once between press and release; the release waits for the caller's next step.
void Harness::click(double x, double y, rt::PointerButton b) {
    auto& in = p.game->input();
    in.pointer_down(b, x, y);
    step();
    in.pointer_up(b, x, y);
}

}  // namespace zvtest
