/*
 * Stays invisible while alpha is 0; once it is raised, each draw darkens the screen further
 * beneath the result. Timer 0 waits for the completion sound, then ends the game round and leaves
 * for the menu.
 */
#include "level/obj_gg.h"

#include <cmath>

#include "core/game_start.h"
#include "core/sounds.h"
#include "core/state.h"
#include "core/text_outline.h"

namespace zv {

void obj_gg::on_screen_start() {
    alpha = 0;
    alpha_lal = 0;
}

void obj_gg::on_timer(int index) {
    if (index != 0) return;
    if (is_playing(sound("snd_gg"))) {
        // Rearmed for another check, so the screen changes only after the sound has ended.
        alarm[0] = 1;
        return;
    }
    Game_End();
    parent_handler();
    ads_show();
    rt::game().goto_screen("rm_menu");
}

void obj_gg::on_pre_draw() {
    if (alpha > 0) rt::game().view(0).angle = 180;
}

void obj_gg::on_draw_screen() {
    if (!(alpha > 0)) return;
    const GameState& g = state();
    // With delta_factor at 1, full black takes 200 draws.
    alpha_lal += 0.005 * g.delta_factor;
    rt::Draw& d = rt::game().draw();
    d.sprite(rt::game().sprite("spr_negro"), 0, 0, 0, 50, 50, 0, rt::kBlack, alpha_lal);
    set_caption_style();
    const std::string text = "LEVEL COMPLETED!#DIFICULT: " + g.dificultad +
                             "#SCORE: " + std::to_string(std::llround(g.puntaje));
    draw_text_outline(360, 800, text, 4, rt::kBlack, 20, 0.9, 0.9, 0);
}

}  // namespace zv
