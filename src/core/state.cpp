/*
 * Keeps the run's single mutable record, and picks or range-checks values from it for the other
 * rooms.
 */
#include "core/state.h"

namespace zv {

GameState& state() {
    // Built on the first call, so callers need no start-up order.
    static GameState s;
    return s;
}

std::array<double, 41>* records_table(const std::string& dificultad) {
    GameState& g = state();
    if (dificultad == "EASY") return &g.pianorecord1;
    if (dificultad == "HARD") return &g.pianorecord2;
    if (dificultad == "INSANE") return &g.pianorecord3;
    return nullptr;
}

// NaN fails both comparisons, so it counts as unplayable too.
bool calibration_playable(double c) { return c >= kCalibrationMin && c <= kCalibrationMax; }

bool gamemodes_readable(double m) { return m >= -kGameModeLimit && m <= kGameModeLimit; }

double effective_calibration() {
    const double c = state().calibration;
    return calibration_playable(c) ? c : 60.0;
}

}  // namespace zv
