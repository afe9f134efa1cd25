#pragma once
// Input as the game sees it: latched once per step. Backends feed raw events
// (in screen-layer coordinates) between steps; latch() turns them into the
// step's pressed / released / held sets.
#include <array>
#include <bitset>
#include <map>
#include <vector>

#include "runtime/types.h"

namespace rt {

class Input {
public:
    // Raw events from a backend or a script.
    void key_down(int code);
    void key_up(int code);
    void pointer_move(double x, double y);
    void pointer_down(PointerButton b, double x, double y);
    void pointer_up(PointerButton b, double x, double y);
    void finger_down(long id, double x, double y);
    void finger_up(long id);

    // Called by the runtime at the start of each step.
    void latch();

    bool pressed(int code) const { return valid(code) && pressed_[code]; }
    bool released(int code) const { return valid(code) && released_[code]; }
    bool held(int code) const { return valid(code) && held_[code]; }
    bool any_key_event() const { return any_key_event_; }
    // A release seen by this step's key-released handlers, as if it had happened.
    void simulate_release(int code) {
        if (valid(code)) released_[code] = true, any_key_event_ = true;
    }

    bool pointer_held(PointerButton b) const { return p_held_[idx(b)]; }
    bool pointer_pressed(PointerButton b) const { return p_pressed_[idx(b)]; }
    bool pointer_released(PointerButton b) const { return p_released_[idx(b)]; }
    bool pointer_moved() const { return p_moved_; }
    double pointer_x() const { return px_; }
    double pointer_y() const { return py_; }

    // Touch regions in screen coordinates that act as keys.
    void add_touch_region(const Rect& r, int code);
    void clear_touch_regions();
    std::size_t touch_region_count() const { return regions_.size(); }

private:
    static bool valid(int code) { return code >= 0 && code < key::Max; }
    static int idx(PointerButton b) { return b == PointerButton::Primary ? 0 : 1; }
    void region_keys_for_point(double x, double y, std::vector<int>& out) const;

    std::bitset<key::Max> down_now_, ev_down_, ev_up_;  // raw, since last latch
    std::bitset<key::Max> pressed_, released_, held_;   // latched
    bool any_key_event_ = false;

    std::array<bool, 2> p_down_now_{}, p_ev_down_{}, p_ev_up_{};
    std::array<bool, 2> p_held_{}, p_pressed_{}, p_released_{};
    double px_ = -1e9, py_ = -1e9;
    bool p_ev_moved_ = false, p_moved_ = false;

    struct Region {
        Rect rect;
        int code;
    };
    std::vector<Region> regions_;
    std::map<long, std::vector<int>> finger_keys_;  // keys each finger holds down
    std::array<int, key::Max> touch_holds_{};        // fingers holding each key
};

}  // namespace rt
