/*
 * Fades out over about 20 time units while growing by some 0.2 in each direction, starting from
 * the note width of the current difficulty. Copying the hit line's vspeed keeps it alongside.
 */
#include "level/obj_sms_2.h"

#include "core/state.h"
#include "level/lanes.h"
#include "level/obj_linea.h"

namespace zv {

obj_sms_2::obj_sms_2() { sprite = rt::game().sprite("spr_sms_2"); }

void obj_sms_2::on_create() {
    note_xscale(state().dificultad, xscale);
    alpha = 1;
}

void obj_sms_2::on_step() {
    const double df = state().delta_factor;
    if (alpha > 0) {
        alpha -= 0.05 * df;
        xscale += 0.01 * df;
        yscale += 0.01 * df;
        if (const obj_linea* line = hit_line()) vspeed = line->vspeed;
    } else {
        rt::game().destroy(*this);
    }
}

}  // namespace zv
