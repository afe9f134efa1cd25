#include "level/obj_divisor.h"

namespace zv {

obj_divisor::obj_divisor() { sprite = rt::game().sprite("spr_divisor"); }

void obj_divisor::on_draw_screen() {
    // Centred on its x: the sprite's origin is its top-left corner.
    const double half = sprite ? sprite->width / 2.0 : 0;
    rt::game().draw().sprite(sprite, 0, x - half, 0);
}

}  // namespace zv
