/*
 * Holds its y 300 behind the hit line, and stays put once that line is gone.
 */
#include "level/obj_linea_2.h"

#include "level/obj_linea.h"

namespace zv {

obj_linea_2::obj_linea_2() { sprite = rt::game().sprite("spr_linea_2"); }

void obj_linea_2::on_step() {
    if (const obj_linea* line = hit_line()) y = line->y - 300;
}

}  // namespace zv
