#pragma once
// The real game on the headless backend, with a fresh save folder and a
// fixed random seed, for behaviour tests.
#include <filesystem>
#include <string>

#include "game/game_setup.h"
#include "core/state.h"
#include "platform/headless/headless_platform.h"

namespace zvtest {

std::string make_temp_dir();

struct Harness {
    Harness();
    ~Harness();

    // Enters a screen directly, skipping the title screen's start-up.
    void enter(const std::string& screen);
    // Runs the whole game from its first screen (start-up included).
    void start();
    void step(int n = 1) { p.step(n); }

    rt::Game& game() { return *p.game; }
    zv::GameState& state() { return zv::state(); }
    std::string save_path(const std::string& file) const { return save_dir + "/" + file; }
    std::string read_save(const std::string& file) const;

    // Input helpers; each event is seen in the next step.
    void key_down(int code) { p.game->input().key_down(code); }
    void key_up(int code) { p.game->input().key_up(code); }
    void click(double x, double y, rt::PointerButton b = rt::PointerButton::Primary);

    std::string save_dir;
    rt::HeadlessPlatform p;
};

}  // namespace zvtest
