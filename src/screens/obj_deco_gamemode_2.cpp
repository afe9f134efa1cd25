/*
 * Draws its sprite in fixed grey at 0.35 opacity and angle 0, whatever the instance's alpha and
 * angle.
 */
#include "screens/obj_deco_gamemode_2.h"

namespace zv {

obj_deco_gamemode_2::obj_deco_gamemode_2() { sprite = rt::game().sprite("spr_deco_gamemode_2"); }

void obj_deco_gamemode_2::on_create() { tint = kGrey; }

void obj_deco_gamemode_2::on_draw_screen() {
    rt::game().draw().sprite(sprite, frame_index(), x, y, xscale, yscale, 0, kGrey, 0.35);
}

}  // namespace zv
