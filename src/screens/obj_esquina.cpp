/*
 * Draws its sprite with the instance's own scale, angle, tint and opacity.
 */
#include "screens/obj_esquina.h"

namespace zv {

obj_esquina::obj_esquina() { sprite = rt::game().sprite("spr_esquina"); }

void obj_esquina::on_draw_screen() {
    rt::game().draw().sprite(sprite, frame_index(), x, y, xscale, yscale, angle, tint, alpha);
}

}  // namespace zv
