/*
 * Maps the difficulty text to lane keys, note width and life changes, and a chart's lane text to a
 * column. The lookups are plain exact comparisons without shared mutable state, and the spans
 * point into constant tables, so they stay valid for the whole run.
 */
#include "level/lanes.h"

#include <array>

namespace zv {

namespace {
// The EASY and HARD columns must equal those obj_nota::on_create picks from, and the INSANE ones
// those in kLanes; otherwise shots leave off the notes' centres.
constexpr std::array<LaneKey, 3> kEasy = {{{'J', 120}, {'S', 360}, {'A', 600}}};
constexpr std::array<LaneKey, 4> kHard = {{{'K', 90}, {'J', 270}, {'S', 450}, {'A', 630}}};
constexpr std::array<LaneKey, 5> kInsane = {
    {{'L', 74}, {'K', 218}, {'J', 360}, {'S', 504}, {'A', 648}}};

struct Lane {
    const char* text;
    double x;
    rt::Color tint;
};
constexpr std::array<Lane, 5> kLanes = {{{"1.000000", 648, 65280},
                                         {"2.000000", 504, 255},
                                         {"3.000000", 360, 65535},
                                         {"4.000000", 218, 16711680},
                                         {"5.000000", 74, 4235519}}};
}  // namespace

std::span<const LaneKey> lane_keys(const std::string& dificultad) {
    if (dificultad == "EASY") return kEasy;
    if (dificultad == "HARD") return kHard;
    if (dificultad == "INSANE") return kInsane;
    return {};
}

// The match is exact: "2.000000" gives x 504, while "2" or the closing marker returns false and
// leaves x and tint untouched.
bool lane_of(const std::string& lane_text, double& x, rt::Color& tint) {
    for (const Lane& l : kLanes)
        if (lane_text == l.text) {
            x = l.x, tint = l.tint;
            return true;
        }
    return false;
}

bool note_xscale(const std::string& dificultad, double& scale) {
    if (dificultad == "EASY") return scale = 1.33, true;
    if (dificultad == "HARD") return scale = 1, true;
    if (dificultad == "INSANE") return scale = 0.8, true;
    return false;
}

double life_for_hit(const std::string& dificultad) {
    if (dificultad == "EASY") return 5;
    if (dificultad == "HARD") return 3;
    if (dificultad == "INSANE") return 1;
    return 0;
}

// From 100 life with no hits, 13 INSANE misses reach -4, below the 1 at which obj_nota calls fail;
// HARD takes 25, EASY 100.
double life_for_miss(const std::string& dificultad) {
    if (dificultad == "EASY") return -1;
    if (dificultad == "HARD") return -4;
    if (dificultad == "INSANE") return -8;
    return 0;
}

}  // namespace zv
