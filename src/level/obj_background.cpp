#include "level/obj_background.h"

#include <algorithm>

#include "core/state.h"
#include "level/obj_ojo.h"

namespace zv {

obj_background::obj_background() { sprite = rt::game().sprite("spr_background"); }

void obj_background::on_create() {
    frame_speed = 0;
    palpito = 0;
    frame = state().nivel - 1;
}

void obj_background::on_step() {
    const double df = state().delta_factor;
    if (palpito == 1) {
        if (xscale < 1.02)
            xscale += 0.003 * df;
        else
            palpito = 2;
        yscale = xscale;
    } else if (palpito == 2) {
        // Rests at 1, not below: a long step would leave the screen's edges bare.
        if (xscale > 1) xscale = std::max(1.0, xscale - 0.003 * df);
        yscale = xscale;
    }
    if (const obj_ojo* anchor = rt::game().first<obj_ojo>()) y = anchor->y + 15;
}

void obj_background::on_draw() {
    // Negated scales undo the level view's turn for the picture.
    rt::game().draw().sprite(sprite, frame_index(), x, y, -xscale, -yscale, 0, rt::kWhite, 1);
}

}  // namespace zv
