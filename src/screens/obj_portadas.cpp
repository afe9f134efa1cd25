/*
 * Clears negrito when alarm 0 fires, then changes screen only if buton holds the cover role.
 */
#include "screens/obj_portadas.h"

namespace zv {

void obj_portadas::on_timer(int index) {
    if (index != 0) return;
    GameState& g = state();
    g.negrito = 0;
    if (buton == kCoverRole) rt::game().goto_screen(g.creador == 0 ? "Niveles" : "Creador");
}

}  // namespace zv
