#include "level/obj_vida.h"

#include <cmath>

#include "core/obj_negro.h"
#include "core/state.h"

namespace zv {

obj_vida::obj_vida() { sprite = rt::game().sprite("spr_vida"); }

void obj_vida::on_create() {
    alarm[0] = 1;
    palpito = 0;
    xscale = yscale = 0.8;
}

void obj_vida::on_timer(int index) {
    if (index != 0) return;
    if (fader_clear()) palpito = 1;
    // A quarter of the life, rounded up to whole steps so any life above 0
    // keeps a beat; none once life is gone.
    const double count = state().vida * 0.25;
    alarm[0] = count > 0 ? static_cast<int>(std::ceil(count)) : kTimerIdle;
}

void obj_vida::on_step() {
    GameState& g = state();
    const double df = g.delta_factor;
    if (palpito == 1) {
        if (xscale < 1.02)
            xscale += 0.05 * df, yscale += 0.05 * df;
        else
            palpito = 2;
    }
    if (palpito == 2) {
        if (xscale > 0.8)
            xscale -= 0.05 * df, yscale -= 0.05 * df;
        else
            palpito = 0;
    }
    if (g.vida > 100) g.vida = 100;
}

void obj_vida::on_draw_screen() {
    rt::Draw& d = rt::game().draw();
    d.healthbar(10, 105, 110, 117, state().vida, 8421504, 255, 65280, true, true);
    d.sprite(sprite, frame_index(), x, y, xscale, yscale, 0, tint, alpha);
}

}  // namespace zv
