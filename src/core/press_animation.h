#pragma once
// The press animation every button, cover and arrow repeats: five states of
// scale driven by `paso`, with the ready flag `ahora`.
#include "runtime/instance.h"

namespace zv {

struct PressAnimation {
    int paso = 0;
    int ahora = 1;
    int lal = 0;  // 0: an accepted cover or arrow release also fades to black

    // One step of the scale rules; `amount` is the change per step.
    void press_step(rt::Instance& self, double amount = 0.02);
    void press_held();
    void press_leave();
    void press_release();
};

}  // namespace zv
