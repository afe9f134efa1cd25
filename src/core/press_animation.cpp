/*
 * Animates a scale by the stage in paso: 1 to 3 bounce it to 1.03, down to 0.96 and up to 1, while
 * 4 swells it to 1.03 and 0 shrinks it to 0.85.
 */
#include "core/press_animation.h"

namespace zv {

namespace {
// Repeated steps of 0.02 land a few ulps off the thresholds.
constexpr double kEps = 1e-9;
bool above(double s, double t) { return s > t + kEps; }
bool below(double s, double t) { return s < t - kEps; }
}  // namespace

void PressAnimation::press_step(rt::Instance& self, double amount) {
    double& s = self.xscale;
    if (paso == 0 && above(s, 0.85)) s -= amount;
    if (paso == 1) {
        if (below(s, 1.03))
            s += amount;
        else
            paso = 2;
    }
    if (paso == 2) {
        if (above(s, 0.96))
            s -= amount;
        else
            paso = 3;
    }
    if (paso == 3 && below(s, 1)) s += amount;
    if (paso == 4) {
        if (below(s, 1.03))
            s += amount;
        else
            paso = 0;
    }
    self.yscale = s;
}

void PressAnimation::press_held() {
    // ahora lets this through once until a leave or release, so calling it every step does not
    // restart the bounce.
    if (ahora == 1) paso = 1, ahora = 0;
}

void PressAnimation::press_leave() {
    if (ahora == 0) paso = 4, ahora = 1;
}

void PressAnimation::press_release() { paso = 4, ahora = 1; }

}  // namespace zv
