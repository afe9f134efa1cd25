#pragma once
// The game's loop on the real clock: holds the screen's steps per second and
// presents only the frames the display can show.
#include <vector>

namespace rt {

class Game;
class EventPump;
class SdlWindow;

struct RealLoopOptions {
    double max_seconds = 0;                     // 0: until the window closes or the game ends
    std::vector<double>* step_times = nullptr;  // when given, each step's start in seconds
};

struct RealLoopResult {
    long steps = 0, frames = 0;
    double seconds = 0;
};

RealLoopResult run_real_loop(Game& game, SdlWindow& window, EventPump& events,
                             const RealLoopOptions& options = {});

}  // namespace rt
