#include "screens/obj_portadas_2.h"

#include "core/state.h"

namespace zv {

namespace {
constexpr int kCoverRole = 4;
bool album_in_range() {
    const int a = state().Albun;
    return a >= 1 && a <= 5;
}
}  // namespace

obj_portadas_2::obj_portadas_2() { sprite = rt::game().sprite("spr_cover"); }

void obj_portadas_2::on_create() {
    ahora = 1;
    paso = 0;
    lal = 0;
    xscale = yscale = 1;
    frame_speed = 0;
}

void obj_portadas_2::on_step() { press_step_showing(state().Albun - 1); }

void obj_portadas_2::accepted_release() {
    if (lal == 0) state().negrito = 1;
    alarm[0] = 20;
}

void obj_portadas_2::on_timer(int index) {
    if (index != 0) return;
    GameState& g = state();
    g.negrito = 0;
    if (buton == kCoverRole && album_in_range()) {
        g.nivel = 8 * g.Albun - 7;
        rt::game().goto_screen("rm_menu");
    }
}

void obj_portadas_2::on_draw() {
    if (buton == kCoverRole && album_in_range()) Instance::on_draw();
}

}  // namespace zv
