/*
 * When timer 0 fires, it turns the current album into its first level and opens the song menu.
 */
#include "screens/obj_portadas_2.h"

#include "core/state.h"

namespace zv {

namespace {
bool album_in_range() {
    const int a = state().Albun;
    return a >= 1 && a <= 5;
}
}  // namespace

void obj_portadas_2::on_timer(int index) {
    if (index != 0) return;
    GameState& g = state();
    g.negrito = 0;
    if (buton == kCoverRole && album_in_range()) {
        // Albums hold eight levels: album 3 gives 17.
        g.nivel = 8 * g.Albun - 7;
        rt::game().goto_screen("rm_menu");
    }
}

void obj_portadas_2::on_draw() {
    if (buton == kCoverRole && album_in_range()) Instance::on_draw();
}

}  // namespace zv
