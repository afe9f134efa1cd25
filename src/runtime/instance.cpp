/*
 * Keeps the list of type names and does the motion, frame and distance arithmetic for instances. A
 * type's id is its index in that list, so names are only ever appended. Default drawing passes the
 * real-valued frame through frame_index() to get a valid image number.
 */
#include "runtime/instance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/game.h"

namespace rt {

namespace {
std::vector<std::string>& type_names() {
    // Built on first call, so types may register during static initialisation.
    static std::vector<std::string> names;
    return names;
}
}  // namespace

TypeId register_type(const char* name) {
    auto& names = type_names();
    names.emplace_back(name);
    return static_cast<TypeId>(names.size() - 1);
}

const char* type_name(TypeId id) {
    auto& names = type_names();
    return id >= 0 && id < static_cast<TypeId>(names.size()) ? names[id].c_str() : "";
}

TypeId type_by_name(const std::string& name) {
    auto& names = type_names();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<TypeId>(it - names.begin());
}

void Instance::set_speed_direction(double speed, double direction_deg) {
    const double r = direction_deg * std::numbers::pi / 180.0;
    // Screen y grows downwards, hence the minus: speed 2 at 90 degrees gives vspeed -2.
    hspeed = speed * std::cos(r);
    vspeed = -speed * std::sin(r);
}

int Instance::frame_index() const {
    if (!sprite || sprite->frames <= 1) return 0;
    // Wrapped as a real first: a frame beyond the int range would overflow the cast.
    if (!std::isfinite(frame)) return 0;
    const int n = sprite->frames;
    const int f = static_cast<int>(std::fmod(std::floor(frame), n));
    // fmod keeps the sign: frame -0.5 of 4 floors to -1, then wraps to 3.
    return f < 0 ? f + n : f;
}

void Instance::on_draw() {
    if (sprite) game().draw().sprite(sprite, frame_index(), x, y, xscale, yscale, angle, tint, alpha);
}

double box_distance(const Rect& a, const Rect& b) {
    // At most one side can be apart on each axis; gaps of 3 and 4 give 5.
    const double gx = a.left > b.right ? a.left - b.right : b.left > a.right ? b.left - a.right : 0;
    const double gy = a.top > b.bottom ? a.top - b.bottom : b.top > a.bottom ? b.top - a.bottom : 0;
    if (gx == 0) return gy;
    if (gy == 0) return gx;
    return std::sqrt(gx * gx + gy * gy);
}

double box_distance(const Instance& a, const Instance& b) {
    return box_distance(a.bbox(), b.bbox());
}


}  // namespace rt
