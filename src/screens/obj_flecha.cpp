/*
 * Moves the shared album or level by one when an arrow is released. The release starts the fade
 * and sets vol to 1; 40 steps later the alarm makes the move for the current screen and sets vol
 * back to 0, so the gain rises again.
 */
#include "screens/obj_flecha.h"

#include "core/catalogue.h"
#include "core/obj_negro.h"
#include "core/sounds.h"
#include "core/state.h"

namespace zv {

int wrap_level(int nivel, int albun) {
    if (albun < 1 || albun > 5) return nivel;
    // Album 2 holds levels 9 to 16: stepping back from 9 gives 8, which becomes 16, and stepping
    // on from 16 gives 17, which becomes 9.
    if (nivel == 8 * albun - 8) return 8 * albun;
    if (nivel > 8 * albun) return 8 * albun - 7;
    return nivel;
}

int wrap_album(int albun, int albun_maximo) {
    if (albun == 0) return albun_maximo;
    if (albun > albun_maximo) return 1;
    return albun;
}

obj_flecha::obj_flecha() { sprite = rt::game().sprite("spr_flecha"); }

void obj_flecha::on_create() {
    ahora = 1;
    paso = 0;
    vol = 0;
    lal = 0;
    xscale = yscale = 0.85;
    frame_speed = 0;
}

void obj_flecha::album_step() {
    GameState& g = state();
    vol = 0;
    g.negrito = 0;
    g.Albun = wrap_album(g.Albun + direction(), g.Albun_Maximo);
}

void obj_flecha::level_step() {
    GameState& g = state();
    vol = 0;
    g.negrito = 0;
    // The fader restarts the preview with the new level's music.
    rt::game().audio().stop_all();
    g.nivel = wrap_level(g.nivel + direction(), g.Albun);
}

void obj_flecha::on_timer(int index) {
    if (index != 0) return;
    rt::Game& game = rt::game();
    if (game.on_screen("rm_Albunes"))
        album_step();
    else if (game.on_screen("rm_menu"))
        level_step();
}

void obj_flecha::on_step() {
    press_step(*this);
    GameState& g = state();
    // volumen is shared but vol belongs to each arrow: with one arrow pressed and another idle, a
    // step changes the gain by -0.02 + 0.005 = -0.015. The near tests keep rounding residue from
    // adding a step past either end.
    if (vol == 0) {
        if (g.volumen < 1 && !near(g.volumen, 1)) g.volumen += 0.005;
    } else if (g.volumen > 0 && !near(g.volumen, 0)) {
        g.volumen -= 0.02;
    }
    rt::game().audio().set_master_gain(g.volumen);
    Albunes();
    Canciones();
}

void obj_flecha::on_pointer_released(rt::PointerButton) {
    // Refusing releases during a fade keeps the alarm from being set back and the move from being
    // delayed.
    if (!fader_clear()) return;
    press_release();
    play(sound("snd_traniscion"), false, 0);
    if (lal == 0) state().negrito = 1;
    vol = 1;
    alarm[0] = 40;
}

}  // namespace zv
