/*
 * Turns a tap, a key release or the system's pause into a request, which alarm 0 carries out a
 * step later by showing the menu, pausing all sound and freezing the chart player and the hit
 * line. A request passes only while the song plays and the fader is clear. The pause buttons undo
 * this state.
 */
#include "level/obj_pause.h"

#include "core/game_start.h"
#include "core/obj_negro.h"
#include "core/sounds.h"
#include "core/state.h"
#include "level/obj_linea.h"
#include "level/obj_ojo.h"
#include "level/obj_pause_buttons.h"
#include "level/obj_prueba_lvl.h"

namespace zv {

const rt::SoundAsset* song_music() { return music(state().menu_song); }

obj_pause::obj_pause() { sprite = rt::game().sprite("spr_pause"); }

void obj_pause::on_create() {
    xscale = yscale = 0.85;
    frame_speed = 0;
    frame = 0;
}

void obj_pause::on_begin_step() {
    rt::Game& game = rt::game();
    // Fed in as an Escape release, so it goes through the same check as the real key.
    if (game.services().os_paused()) game.input().simulate_release(rt::key::Escape);
    x = 50;
    if (const obj_ojo* anchor = game.first<obj_ojo>()) y = anchor->y + 750;
}

bool obj_pause::may_pause() const { return is_playing(song_music()) && fader_clear(); }

void obj_pause::request_pause() {
    ads_load();
    alarm[0] = 1;
}

void obj_pause::on_pointer_released(rt::PointerButton) {
    if (may_pause()) request_pause();
}

void obj_pause::on_key_released(int code) {
    if (code != rt::key::Escape && code != rt::key::Backspace) return;
    if (!may_pause()) return;
    parent_handler();
    request_pause();
}

void obj_pause::on_timer(int index) {
    if (index != 0) return;
    rt::Game& game = rt::game();
    // Had the music ended since the request, freezing the chart player would
    // hold its completion check with no menu shown: leave the level running.
    if (!is_playing(song_music())) return;
    state().negrito = 0.5;
    game.each<obj_pause_buttons>([](obj_pause_buttons& b) { b.alpha = 1; });
    game.audio().pause_all();
    // The player's own timers count down in its on_step, so they keep their values until "RESUME"
    // reactivates it.
    if (obj_prueba_lvl* player = game.first<obj_prueba_lvl>()) game.deactivate(*player);
    // "RESUME" clears only inactive; the line's own step restores the speed.
    if (obj_linea* line = hit_line()) line->inactive = 1, line->vspeed = 0;
}

void obj_pause::on_draw_screen() {
    rt::game().draw().sprite(sprite, 0, 670, 50, 0.85, 0.85, 0, rt::kWhite, 1);
}

}  // namespace zv
