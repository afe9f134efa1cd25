#include "screens/obj_gamemodes.h"

#include "core/game_start.h"
#include "core/obj_negro.h"
#include "core/state.h"

namespace zv {

obj_gamemodes::obj_gamemodes() { sprite = rt::game().sprite("spr_gamemodes"); }

void obj_gamemodes::on_create() {
    ahora = 1;
    paso = 0;
    xscale = yscale = 0.85;
    frame_speed = 0;
}

void obj_gamemodes::on_step() {
    press_step(*this);
    yscale = xscale;
    frame = state().gamemodes - 1;
}

void obj_gamemodes::on_pointer_held(rt::PointerButton) {
    if (fader_clear()) press_held();
}

void obj_gamemodes::on_pointer_leave() {
    if (fader_clear()) press_leave();
}

void obj_gamemodes::on_pointer_released(rt::PointerButton) {
    if (!fader_clear()) return;
    press_release();
    alarm[0] = 1;
}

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
