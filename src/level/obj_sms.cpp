/*
 * Fades a message from full opacity by 0.05 per time unit, so it lasts about 20 units, then
 * destroys itself.
 */
#include "level/obj_sms.h"

#include "core/state.h"

namespace zv {

obj_sms::obj_sms() { sprite = rt::game().sprite("spr_sms"); }

void obj_sms::on_create() { alpha = 1; }

void obj_sms::on_step() {
    if (alpha > 0)
        alpha -= 0.05 * state().delta_factor;
    else
        rt::game().destroy(*this);
}

void obj_sms::on_draw_screen() {
    rt::game().draw().sprite(sprite, frame_index(), x, y, xscale, yscale, 0, tint, alpha);
}

}  // namespace zv
