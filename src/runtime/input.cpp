/*
 * Gathers raw key, pointer and touch events between steps and turns them into one step's state in
 * latch(). Keys and buttons each keep a current state and edge flags; latch() copies both out and
 * clears just the flags, so a hold carries over to the next step. Fingers on touch regions go
 * through the same key_down() and key_up() as real keys. The pointer position is not latched and
 * changes at once.
 */
#include "runtime/input.h"

#include <algorithm>

namespace rt {

void Input::key_down(int code) {
    if (!valid(code)) return;
    // A repeated down for a key already held is no new press.
    if (!down_now_[code]) ev_down_[code] = true;
    down_now_[code] = true;
}

void Input::key_up(int code) {
    if (!valid(code)) return;
    if (down_now_[code]) ev_up_[code] = true;
    down_now_[code] = false;
}

void Input::pointer_move(double x, double y) {
    if (x != px_ || y != py_) p_ev_moved_ = true;
    px_ = x, py_ = y;
}

void Input::pointer_down(PointerButton b, double x, double y) {
    pointer_move(x, y);
    const int i = idx(b);
    if (!p_down_now_[i]) p_ev_down_[i] = true;
    p_down_now_[i] = true;
}

void Input::pointer_up(PointerButton b, double x, double y) {
    pointer_move(x, y);
    const int i = idx(b);
    if (p_down_now_[i]) p_ev_up_[i] = true;
    p_down_now_[i] = false;
}

// Adds a code once even where two of its regions overlap, so one finger counts as one hold per
// key.
void Input::region_keys_for_point(double x, double y, std::vector<int>& out) const {
    // Half-open, so neighbouring regions that share an edge never share a point.
    for (const auto& r : regions_)
        if (x >= r.rect.left && x < r.rect.right && y >= r.rect.top && y < r.rect.bottom &&
            std::find(out.begin(), out.end(), r.code) == out.end())
            out.push_back(r.code);
}

void Input::finger_down(long id, double x, double y) {
    // An id that comes down again first gives up its old keys, or their counts would stay above
    // zero.
    if (finger_keys_.count(id)) finger_up(id);
    std::vector<int> keys;
    region_keys_for_point(x, y, keys);
    // With two fingers on one key the count goes 0, 1, 2 and the key goes down once; it comes up
    // when the last finger lifts.
    for (int k : keys)
        if (touch_holds_[k]++ == 0) key_down(k);
    finger_keys_[id] = std::move(keys);
}

void Input::finger_up(long id) {
    auto it = finger_keys_.find(id);
    if (it == finger_keys_.end()) return;
    for (int k : it->second)
        if (touch_holds_[k] > 0 && --touch_holds_[k] == 0) key_up(k);
    finger_keys_.erase(it);
}

void Input::add_touch_region(const Rect& r, int code) {
    if (valid(code)) regions_.push_back({r, code});
}

void Input::clear_touch_regions() {
    // Keys held by fingers on the old regions come up with them.
    for (auto& [id, keys] : finger_keys_)
        for (int k : keys)
            if (touch_holds_[k] > 0 && --touch_holds_[k] == 0) key_up(k);
    finger_keys_.clear();
    regions_.clear();
}

void Input::latch() {
    pressed_ = ev_down_;
    released_ = ev_up_;
    // A key that went down and up between two steps is still seen held once.
    held_ = down_now_ | ev_down_;
    any_key_event_ = pressed_.any() || released_.any() || held_.any();
    ev_down_.reset();
    ev_up_.reset();
    p_moved_ = p_ev_moved_;
    p_ev_moved_ = false;
    for (int i = 0; i < 2; ++i) {
        p_pressed_[i] = p_ev_down_[i];
        p_released_[i] = p_ev_up_[i];
        p_held_[i] = p_down_now_[i] || p_ev_down_[i];
        p_ev_down_[i] = p_ev_up_[i] = false;
    }
}

}  // namespace rt
