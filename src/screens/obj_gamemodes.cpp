#include "screens/obj_gamemodes.h"

#include "core/game_start.h"
#include "core/state.h"

namespace zv {

obj_gamemodes::obj_gamemodes() { sprite = rt::game().sprite("spr_gamemodes"); }

void obj_gamemodes::on_create() {
    ahora = 1;
    paso = 0;
    xscale = yscale = 0.85;
    frame_speed = 0;
}

// Only mode 2 keeps best scores; any other value plays as mode 1 does and
// shows its face, rather than wrapping round the two frames.
void obj_gamemodes::on_step() { press_step_showing(state().gamemodes == 2 ? 1 : 0); }

void obj_gamemodes::accepted_release() { alarm[0] = 1; }

void obj_gamemodes::on_timer(int index) {
    if (index != 0) return;
    GameState& g = state();
    if (g.gamemodes == 1)
        g.gamemodes = 2;
    else if (g.gamemodes == 2)
        g.gamemodes = 1;
    rt::IniStore& ini = rt::game().ini();
    ini.open(kDataFile);
    ini.write_real(kDataSection, "gamemodes", g.gamemodes);
    ini.close();
}

}  // namespace zv
