#include "support/harness.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace zvtest {

std::string make_temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zorvane-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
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

std::string Harness::read_save(const std::string& file) const {
    std::ifstream in(save_path(file), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Harness::click(double x, double y, rt::PointerButton b) {
    auto& in = p.game->input();
    in.pointer_down(b, x, y);
    step();
    in.pointer_up(b, x, y);
}

}  // namespace zvtest
