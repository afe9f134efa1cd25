// zorvane-sim [--save-dir DIR] [--seed N] [--sdl] [--real [--frame-cost MS] [--stall MS]] SCRIPT
// Runs the real game on the headless backend with a virtual clock, or with
// --real on the SDL backend and the real loop, on the wall clock.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

#include "game/game_setup.h"
#include "script.h"
#ifdef ZORVANE_SIM_SDL
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "real_time.h"
#endif

namespace {

int usage() {
    std::cerr << "usage: zorvane-sim [--save-dir DIR] [--seed N] [--sdl]"
                 " [--real [--frame-cost MS] [--stall MS]] SCRIPT\n";
    return 2;
}

std::string asset_dir(const char* argv0) {
    std::error_code ec;
    const auto beside = std::filesystem::absolute(argv0, ec).parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    return ZORVANE_ASSET_DIR;
}

constexpr double kMaxFrameCostMs = 60000;

// Digits only: strtoull alone takes "-1" as 2^64-1 and "abc" as 0.
bool parse_seed(const char* text, unsigned long long& seed) {
    if (!*text) return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    errno = 0;
    seed = std::strtoull(text, nullptr, 10);
    return errno != ERANGE;
}

}  // namespace

int main(int argc, char** argv) {
    zvsim::Options opt;
    const char* script_path = nullptr;
    bool real = false;
    double frame_cost_ms = 0, stall_ms = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--save-dir") && i + 1 < argc) {
            opt.save_dir = argv[++i];
        } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            opt.seeded = true;
            if (!parse_seed(argv[++i], opt.seed)) {
                std::cerr << "--seed needs a whole number from 0 to 2^64-1, not " << argv[i] << "\n";
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--sdl")) {
            opt.sdl = true;
        } else if (!std::strcmp(argv[i], "--real")) {
            real = true;
        } else if ((!std::strcmp(argv[i], "--frame-cost") || !std::strcmp(argv[i], "--stall")) &&
                   i + 1 < argc) {
            char* end = nullptr;
            const double ms = std::strtod(argv[i + 1], &end);
            // Bounded, as a sleep of that length must fit the clock's count of nanoseconds.
            if (end == argv[i + 1] || *end || !(ms >= 0 && ms <= kMaxFrameCostMs)) return usage();
            (!std::strcmp(argv[i], "--stall") ? stall_ms : frame_cost_ms) = ms;
            ++i;
        } else if (argv[i][0] == '-' && argv[i][1]) {
            return usage();
        } else if (!script_path) {
            script_path = argv[i];
        } else {
            return usage();
        }
    }
    if (!script_path || ((frame_cost_ms > 0 || stall_ms > 0) && !real)) return usage();
    std::ifstream file;
    std::istream* in = &std::cin;
    if (std::strcmp(script_path, "-") != 0) {
        std::error_code ec;
        if (std::filesystem::is_directory(script_path, ec)) {
            std::cerr << "cannot read " << script_path << ": it is a directory\n";
            return 2;
        }
        file.open(script_path);
        if (!file) {
            std::cerr << "cannot read " << script_path << "\n";
            return 2;
        }
        in = &file;
    }
    // Without --save-dir the run never touches the player's own saves.
    bool temp_dir = false;
    if (opt.save_dir.empty()) {
#ifdef _WIN32
        // No mkdtemp: a random name, taken only if no folder has it yet.
        std::random_device rd;
        std::error_code ec;
        for (int attempt = 0; attempt < 100 && opt.save_dir.empty(); ++attempt) {
            const auto dir = std::filesystem::temp_directory_path() /
                             ("zorvane-sim-" + std::to_string(rd()));
            if (std::filesystem::create_directory(dir, ec)) opt.save_dir = dir.string();
        }
        if (opt.save_dir.empty()) return 2;
#else
        std::string tmpl = (std::filesystem::temp_directory_path() / "zorvane-sim-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return 2;
        opt.save_dir = tmpl;
#endif
        temp_dir = true;
    }
    int status = 2;
    try {
        rt::Renderer* shots = nullptr;
#ifdef ZORVANE_SIM_SDL
        // Real GL drawing without a display: the offscreen driver unless told otherwise.
#ifndef _WIN32
        // Windows' offscreen driver needs EGL; there the game's own driver draws.
        if (opt.sdl || real) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
        // On the wall clock: SDL's window, render thread, sound and events.
        std::unique_ptr<zvsim::SdlRealTime> device;
        std::unique_ptr<rt::SdlWindow> window;
        std::unique_ptr<rt::SdlRenderer> gl;
        if (real) {
            device = std::make_unique<zvsim::SdlRealTime>(frame_cost_ms / 1000, stall_ms / 1000);
            shots = &device->renderer();
        } else if (opt.sdl) {
            window = std::make_unique<rt::SdlWindow>();
            if (!window->ok()) throw std::runtime_error(window->error());
            gl = std::make_unique<rt::SdlRenderer>(*window);
            if (!gl->ok()) throw std::runtime_error(gl->error());
            shots = gl.get();
        }
        rt::HeadlessPlatform platform(asset_dir(argv[0]), opt.save_dir, shots,
                                      device ? &device->audio() : nullptr,
                                      device ? &device->services() : nullptr);
        if (device) device->attach(*platform.game);
        // The last frame draws with the platform's assets: done before they
        // go, however the run ends.
        struct Drawn {
            zvsim::SdlRealTime* device;
            ~Drawn() {
                if (device) device->renderer().wait_idle();
            }
        } drawn{device.get()};
#else
        if (opt.sdl || real) {
            std::cerr << (real ? "--real" : "--sdl") << " is not available in this build\n";
            return 2;
        }
        rt::HeadlessPlatform platform(asset_dir(argv[0]), opt.save_dir, shots);
#endif
        if (opt.seeded) platform.game->random().fix_seed(opt.seed);
        zv::register_game(*platform.game);
        zvsim::RealTime* real_time = nullptr;
#ifdef ZORVANE_SIM_SDL
        real_time = device.get();
#endif
        status = zvsim::run_script(*in, platform, shots, std::cout, std::cerr, real_time);
    } catch (const std::exception& e) {
        std::cerr << "zorvane-sim: " << e.what() << "\n";
        status = 2;
    }
    if (temp_dir) {
        std::error_code ec;
        std::filesystem::remove_all(opt.save_dir, ec);
    }
    return status;
}
