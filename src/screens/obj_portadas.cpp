#include "screens/obj_portadas.h"

#include "core/state.h"

namespace zv {

obj_portadas::obj_portadas() { sprite = rt::game().sprite("spr_cover"); }

void obj_portadas::on_create() {
    ahora = 1;
    paso = 0;
    lal = 0;
    xscale = yscale = 1;
    frame_speed = 0;
}

void obj_portadas::on_step() { press_step_showing(state().Albun - 1); }

void obj_portadas::accepted_release() {
    if (lal == 0) state().negrito = 1;
    alarm[0] = 20;
}

void obj_portadas::on_timer(int index) {
    if (index != 0) return;
    GameState& g = state();
    g.negrito = 0;
    if (buton == 4) rt::game().goto_screen(g.creador == 0 ? "Niveles" : "Creador");
}

}  // namespace zv
