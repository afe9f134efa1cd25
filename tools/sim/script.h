#pragma once
// Runs a simulator script against the game on the headless backend.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace zvsim {

struct Options {
    std::string save_dir;
    bool seeded = false;
    unsigned long long seed = 0;
    bool sdl = false;
};

// One input command as the platform would report it.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, FingerDown, FingerUp };
    Kind kind = Kind::KeyDown;
    int code = 0;  // the game's key code
    bool secondary = false;
    double x = 0, y = 0;  // on the canvas
    long finger = 0;
};

// The real-time mode: the game on the wall clock, its input as the
// platform's own events.
class RealTime {
public:
    virtual ~RealTime() = default;
    // Runs the real loop until `stop` answers true after a step; `before_pump`
    // gets each pump's time. False when the window closed or the game ended.
    virtual bool run(const std::function<bool()>& stop,
                     const std::function<void(double)>& before_pump) = 0;
    // When the step bringing the game to `game_time` is due, on the pump's clock.
    virtual double due_time_of(double game_time) const = 0;
    // Sends one input as the platform's event, stamped as having happened
    // at `when` (on the pump's clock), as a platform that stamps input when
    // it happens would.
    virtual void push(const InputEvent& event, double when) = 0;
};

// Exit status: 0 all good, 1 an expect failed or a run-until ran out, 2 a script error.
// `real`: run on the wall clock through it instead of stepping the virtual clock.
int run_script(std::istream& script, rt::HeadlessPlatform& platform, rt::Renderer* screenshots,
               std::ostream& out, std::ostream& err, RealTime* real = nullptr);

}  // namespace zvsim
