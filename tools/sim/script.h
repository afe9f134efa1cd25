#pragma once
// Runs a simulator script against the game on the headless backend.
#include <iosfwd>
#include <string>

#include "platform/headless/headless_platform.h"

namespace zvsim {

struct Options {
    std::string save_dir;
    bool seeded = false;
    unsigned long long seed = 0;
    bool sdl = false;
};

// Exit status: 0 all good, 1 an expect failed or a run-until ran out, 2 a script error.
int run_script(std::istream& script, rt::HeadlessPlatform& platform, rt::Renderer* screenshots,
               std::ostream& out, std::ostream& err);

}  // namespace zvsim
