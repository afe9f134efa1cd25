/*
 * Defines the recorder screen: one obj_creador_lvl at the origin, a placement hook that sets
 * state().nivel to 1, and a setup that starts the menu song.
 */
#include "recorder/creador.h"

#include "core/sounds.h"
#include "core/state.h"
#include "recorder/obj_creador_lvl.h"

namespace zv {

rt::ScreenDef Creador_screen() {
    rt::ScreenDef d;
    d.name = "Creador";
    d.rate = 60;
    d.placements = {rt::place<obj_creador_lvl>(0, 0, std::nullopt,
                                               [](obj_creador_lvl&) { state().nivel = 1; })};
    d.setup = [] {
        rt::Game& g = rt::game();
        // This must come before play, or it would silence the menu song too.
        g.audio().stop_all();
        play(music(state().menu_song), false, 1);
        g.set_rate(60);
    };
    return d;
}

}  // namespace zv
