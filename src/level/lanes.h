#pragma once
// The per-difficulty tables of the level: lanes, lane keys, note widths and
// life changes. Every lookup compares the difficulty with its three texts; any
// other text matches none of them.
#include <span>
#include <string>

#include "runtime/types.h"

namespace zv {

struct LaneKey {
    int code;
    double x;  // world x of the shot it fires
};

// The difficulty's lane keys in firing order; empty for an unknown text.
std::span<const LaneKey> lane_keys(const std::string& dificultad);

// A chart lane text ("1.000000" to "5.000000"): its world x and tint.
bool lane_of(const std::string& lane_text, double& x, rt::Color& tint);
inline constexpr const char* kClosingMarker = "6.000000";

// Horizontal scale of notes and hit flashes; false leaves it as it is.
bool note_xscale(const std::string& dificultad, double& scale);
// Life gained by a hit, lost by a miss or a stray shot (0 for an unknown text).
double life_for_hit(const std::string& dificultad);
double life_for_miss(const std::string& dificultad);

}  // namespace zv
