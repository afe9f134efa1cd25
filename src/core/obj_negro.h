#pragma once
// The screen fader: full-screen black whose opacity follows `negrito`, gates
// input, and keeps the menu music or the song preview going.
#include "runtime/game.h"

namespace zv {

class obj_negro : public rt::Object<obj_negro> {
public:
    static constexpr const char* type_name = "obj_negro";
    obj_negro();
    void on_create() override;
    void on_step() override;
    void on_draw_screen() override;

    int dark = 0;
};

// Well below the smallest change per step in play, and far above what sums
// of 0.05 or of 1/15 leave over in their last digits.
inline constexpr double kGateTolerance = 1e-6;

// The fader's opacity, or 0 on a screen without one.
double fader_alpha();
// The gates, compared under a tolerance: sums of 0.05 drift in the last digits.
bool fader_clear();
bool fader_half();
bool near(double a, double b);

}  // namespace zv
