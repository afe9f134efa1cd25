/*
 * Moves a black overlay's opacity step by step towards the level asked for in the shared state,
 * and lets other code ask whether it has arrived. Once dark is 1 that request is ignored and the
 * overlay goes to full black. Each step then also restarts the looping music on the album and menu
 * screens if it has stopped.
 */
#include "core/obj_negro.h"

#include <cmath>

#include "core/sounds.h"
#include "core/state.h"

namespace zv {

bool near(double a, double b) { return std::fabs(a - b) < kGateTolerance; }

double fader_alpha() {
    const obj_negro* f = rt::game().first<obj_negro>();
    // With no fader the screen counts as clear, so fader_clear holds and fader_half does not.
    return f ? f->alpha : 0.0;
}

bool fader_clear() { return near(fader_alpha(), 0.0); }
bool fader_half() { return near(fader_alpha(), 0.5); }

obj_negro::obj_negro() {
    sprite = rt::game().sprite("spr_negro");
    // Over everything on the screen layer but the pause menu and the result.
    depth = -100;
}

void obj_negro::on_create() {
    dark = 0;
    if (!rt::game().on_screen("rm_Albunes")) state().volumen = 0;
    xscale = yscale = 30;
    // Starts fully black, so a screen fades in over 20 steps of 0.05 when negrito is 0.
    alpha = 1;
}

void obj_negro::on_step() {
    GameState& g = state();
    // The opacity moves in whole twentieths (or two-hundredths once dark), so
    // snap it to hundredths of a thousandth to keep 0, 0.5 and 1 exact.
    auto snap = [](double a) { return std::round(a * 1000.0) / 1000.0; };
    if (dark == 1) {
        // Ten times slower than the normal fade: 200 steps from clear to black.
        if (alpha < 1 && !near(alpha, 1)) alpha = snap(alpha + 0.005);
    } else if (near(g.negrito, 0)) {
        if (alpha > 0 && !near(alpha, 0)) alpha = snap(alpha - 0.05);
    } else if (near(g.negrito, 0.5)) {
        if (alpha < 0.5 && !near(alpha, 0.5)) alpha = snap(alpha + 0.05);
        if (alpha > 0.5 && !near(alpha, 0.5)) alpha = snap(alpha - 0.05);
    } else if (near(g.negrito, 1)) {
        if (alpha < 1 && !near(alpha, 1)) alpha = snap(alpha + 0.05);
    }

    rt::Game& game = rt::game();
    if (game.on_screen("rm_Albunes")) {
        const rt::SoundAsset* menus = sound("snd_menus");
        if (menus && !game.audio().is_playing(*menus)) {
            g.volumen = 0;
            game.audio().play(*menus, true, 0);
        }
    } else if (game.on_screen("rm_menu")) {
        const rt::SoundAsset* song = music(g.menu_song);
        if (song && !game.audio().is_playing(*song)) {
            g.volumen = 0;
            game.audio().play(*song, true, 0);
            // The seek follows play because it moves the sound just started, so the preview begins
            // at one of six points in the song.
            game.audio().seek(*song, game.random().choose({20.0, 30.0, 40.0, 50.0, 60.0, 70.0}));
        }
    }
}

void obj_negro::on_draw_screen() {
    if (sprite) rt::game().draw().sprite(sprite, 0, x, y, xscale, yscale, 0, rt::kWhite, alpha);
}

}  // namespace zv
