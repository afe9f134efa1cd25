/*
 * Each step places the anchor 800 beyond the hit line's y; without a line it stays put.
 */
#include "level/obj_ojo.h"

#include "level/obj_linea.h"

namespace zv {

obj_ojo::obj_ojo() { sprite = rt::game().sprite("spr_ojo"); }

void obj_ojo::on_step() {
    if (const obj_linea* line = hit_line()) y = line->y + 800;
    yscale = -1;
}

}  // namespace zv
