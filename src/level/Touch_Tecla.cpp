/*
 * Registers its rectangle as a touch key on the first step, then keeps its own y on the hit line.
 */
#include "level/Touch_Tecla.h"

#include "level/obj_linea.h"

namespace zv {

Touch_Tecla::Touch_Tecla() { sprite = rt::game().sprite("spr_touch"); }

void Touch_Tecla::on_create() {
    vk_keys_set = 0;
    x -= 150;
}

void Touch_Tecla::on_step() {
    // Done once, from the values before y follows the line, so the touch rectangle stays put.
    if (vk_keys_set == 0) {
        const double w = sprite ? sprite->width * xscale : 0;
        const double h = sprite ? sprite->height * yscale : 0;
        for (int code : vk_keys) rt::game().input().add_touch_region({x, y, x + w, y + h}, code);
        vk_keys_set = 1;
    }
    if (const obj_linea* line = hit_line()) y = line->y;
}

}  // namespace zv
