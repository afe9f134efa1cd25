#include "level/fail.h"

#include "core/obj_negro.h"
#include "core/sounds.h"
#include "core/state.h"
#include "level/obj_gg.h"
#include "level/obj_linea.h"
#include "level/obj_pause_buttons.h"
#include "level/obj_prueba_lvl.h"

namespace zv {

namespace {
// Completion has begun once the fader darkens for it; a failure then would
// take away the overlay that leads back with the pause menu already gone.
bool completing() {
    const obj_negro* fader = rt::game().first<obj_negro>();
    return fader && fader->dark == 1;
}
}  // namespace

void fail() {
    if (completing()) return;
    rt::Game& game = rt::game();
    if (obj_prueba_lvl* player = game.first<obj_prueba_lvl>()) game.destroy(*player);
    if (obj_gg* gg = game.first<obj_gg>()) game.destroy(*gg);
    if (obj_linea* line = hit_line()) game.destroy(*line);
    game.audio().stop_all();
    const rt::SoundAsset* snd = sound("snd_fail");
    play(snd, false, 1);
    play(snd, false, 1);
    state().negrito = 0.5;
    game.each<obj_pause_buttons>([](obj_pause_buttons& b) {
        b.alpha = 1;
        b.F = 1;
    });
}

}  // namespace zv
