#pragma once
// Small helpers for driving the title screen and the menus.
#include <string>

#include "core/obj_negro.h"
#include "runtime/game.h"
#include "support/harness.h"

namespace menutest {

// A press and release within one step, at (x, y).
inline void tap(zvtest::Harness& h, double x, double y,
                rt::PointerButton b = rt::PointerButton::Primary) {
    auto& in = h.game().input();
    in.pointer_down(b, x, y);
    in.pointer_up(b, x, y);
    h.step();
}

inline void tap(zvtest::Harness& h, const rt::Instance& on,
                rt::PointerButton b = rt::PointerButton::Primary) {
    tap(h, on.x, on.y, b);
}

// Enters a menu and waits until its fader has cleared.
inline void enter_clear(zvtest::Harness& h, const std::string& screen) {
    h.enter(screen);
    for (int i = 0; i < 40 && !zv::fader_clear(); ++i) h.step();
}

// The instance of T placed at a given frame (arrows, menu buttons).
template <class T>
T* with_frame(zvtest::Harness& h, int frame) {
    T* found = nullptr;
    h.game().each<T>([&](T& t) {
        if (!found && t.frame_index() == frame) found = &t;
    });
    return found;
}

inline int count_occurrences(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (auto p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

}  // namespace menutest
