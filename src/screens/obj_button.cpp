/*
 * Runs a menu button whose role is chosen by `buton`. A primary release plays the press animation
 * if the fader is clear and sets alarm 0 in either case; on_timer then carries out the role's
 * action. The difficulty role changes the shared state and writes it to the ini file, and has
 * extra drawing of its own.
 */
#include "screens/obj_button.h"

#include "core/catalogue.h"
#include "core/game_start.h"
#include "core/obj_negro.h"
#include "core/state.h"

namespace zv {

std::string next_difficulty(const std::string& d) {
    if (d == "EASY") return "HARD";
    if (d == "HARD") return "INSANE";
    if (d == "INSANE") return "EASY";
    return d;
}

obj_button::obj_button() { sprite = rt::game().sprite("spr_button"); }

void obj_button::on_create() {
    // Creation resets the role to 0, which has no action, so a role has to be assigned after this
    // handler has run.
    buton = 0;
    ahora = 1;
    paso = 0;
    lal = 0;
    xscale = yscale = 0.85;
    frame_speed = 0;
}

void obj_button::on_timer(int index) {
    if (index != 0) return;
    rt::Game& game = rt::game();
    GameState& g = state();
    // Cleared for every role, even one without an action, before a screen change or the end of the
    // game can follow.
    g.negrito = 0;
    switch (buton) {
        case kLink:
            game.services().open_url(url);
            break;
        case kEndGame:
            game.end_game();
            break;
        case kDifficulty: {
            // A stored text outside the cycle comes back unchanged and is written again as it was.
            g.dificultad = next_difficulty(g.dificultad);
            rt::IniStore& ini = game.ini();
            ini.open(kDataFile);
            ini.write_string(kDataSection, "dificultad", g.dificultad);
            ini.close();
            break;
        }
        case kBack:
            game.goto_screen("rm_Albunes");
            break;
        default:
            break;
    }
}

void obj_button::on_step() { press_step(*this); }

void obj_button::on_pointer_held(rt::PointerButton) {
    if (fader_clear()) press_held();
}

void obj_button::on_pointer_leave() {
    if (fader_clear()) press_leave();
}

void obj_button::on_pointer_released(rt::PointerButton b) {
    if (b != rt::PointerButton::Primary) return;
    if (fader_clear()) press_release();
    // Releasing again before the alarm fires only sets it back to 1, so the action is not queued
    // twice.
    alarm[0] = 1;
}

void obj_button::on_key_pressed(int code) {
    if (code != kAutoplayKey || rt::game().services().os() != rt::OsKind::Android) return;
    GameState& g = state();
    // Any value other than 1 counts as off and becomes 1.
    g.hack = g.hack == 1 ? 0 : 1;
}

void obj_button::on_draw_screen() {
    rt::Game& game = rt::game();
    game.draw().sprite(sprite, frame_index(), x, y, xscale, yscale);
    if (buton == kDifficulty && game.on_screen("rm_menu")) Dificultad_local(*this);
}

void obj_button::on_draw() {
    if (buton != kDifficulty) return;
    rt::Game& game = rt::game();
    game.draw().sprite(game.sprite("s_Mano"), 0, x, y + 85, 0.5, 0.5, 0, rt::kWhite, 1);
}

}  // namespace zv
