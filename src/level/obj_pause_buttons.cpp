/*
 * Runs the entries of the pause menu, told apart by boton. They start at alpha 0; obj_pause raises
 * that and dims the fader, and the input and draw handlers check fader_half() so that the entries
 * stay inert at other times. A release only sets alarm 0, whose handler lifts the dimming, carries
 * out the choice and resumes the song.
 */
#include "level/obj_pause_buttons.h"

#include "core/game_start.h"
#include "core/obj_negro.h"
#include "core/state.h"
#include "core/text_outline.h"
#include "level/obj_linea.h"
#include "level/obj_ojo.h"
#include "level/obj_pause.h"
#include "level/obj_prueba_lvl.h"

namespace zv {

obj_pause_buttons::obj_pause_buttons() { sprite = rt::game().sprite("spr_pause_button"); }

void obj_pause_buttons::on_create() {
    F = 0;
    alpha = 0;
    xscale = yscale = 0.85;
    paso = 0;
    ahora = 1;
    frame_speed = 0;
    frame = 0;
}

void obj_pause_buttons::on_begin_step() {
    rt::Game& game = rt::game();
    const obj_ojo* anchor = game.first<obj_ojo>();
    const double ay = anchor ? anchor->y : y;
    if (boton == 1) {
        y = ay + 300;
        // After a failure there is nothing to resume, so only this entry goes; the other two
        // remain.
        if (F == 1) game.destroy(*this);
    } else if (boton == 2) {
        y = ay;
    } else if (boton == 3) {
        y = ay - 300;
    }
}

void obj_pause_buttons::on_step() { press_step(*this, 0.02 * state().delta_factor); }

void obj_pause_buttons::on_pointer_held(rt::PointerButton) {
    if (fader_half()) press_held();
}

void obj_pause_buttons::on_pointer_leave() {
    if (fader_half()) press_leave();
}

void obj_pause_buttons::on_pointer_released(rt::PointerButton) {
    if (!fader_half()) return;
    press_release();
    alarm[0] = 1;
}

void obj_pause_buttons::on_timer(int index) {
    if (index != 0) return;
    rt::Game& game = rt::game();
    GameState& g = state();
    const rt::SoundAsset* song = song_music();
    if (boton == 1) {
        g.negrito = 0;
        // Whether or not a note is active now: a line left standing in a gap
        // would never bring the next notes into play. Its step does that.
        if (obj_linea* line = hit_line()) line->inactive = 0;
        game.activate_all<obj_prueba_lvl>();
        if (song) game.audio().resume(*song);
    } else if (boton == 2) {
        g.negrito = 0;
        game.restart_screen();
        if (song) game.audio().resume(*song);
    } else if (boton == 3) {
        g.negrito = 0;
        ads_show();
        game.goto_screen("rm_menu");
        if (song) game.audio().resume(*song);
    }
    // Clears the pressed entry alone. The others keep their alpha and are held back by the
    // fader_half() check when drawing.
    alpha = 0;
}

// Turned by 180 degrees, the view shows a larger y higher up. That is why "RESUME" sits at anchor
// + 300 and "BACK MENU" at anchor - 300, while their captions, in screen coordinates, run
// downwards from 500 to 1100.
void obj_pause_buttons::on_pre_draw() { rt::game().view(0).angle = 180; }

void obj_pause_buttons::on_draw() {
    if (fader_half())
        rt::game().draw().sprite(sprite, 0, x, y, xscale, yscale, 0, rt::kWhite, alpha);
}

void obj_pause_buttons::on_draw_screen() {
    if (!fader_half()) return;
    rt::Draw& d = rt::game().draw();
    d.sprite(sprite, 0, x, y, xscale, yscale, 0, rt::kWhite, alpha);
    set_caption_style();
    d.set_alpha(alpha);
    auto label = [](double lx, double ly, const std::string& text, double scale) {
        draw_text_outline(lx, ly, text, 3, rt::kBlack, 15, scale, scale, 0);
    };
    // Ties the captions to the button's press animation: at the resting scale of 0.85 this gives
    // 0.8925. The song name keeps a fixed scale of 1.
    const double s = xscale * 1.05;
    if (boton == 1) {
        label(360, 300, state().name_song, 1);
        label(x, 500, "RESUME", s);
    } else if (boton == 2) {
        label(x, 800, "RESET SONG", s);
    } else if (boton == 3) {
        label(x, 1100, "BACK MENU", s);
    }
}

}  // namespace zv
