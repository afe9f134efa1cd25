#include "level/obj_linea.h"

#include <cmath>
#include <cstdio>

#include "core/catalogue.h"
#include "core/game_start.h"
#include "core/state.h"
#include "core/text_outline.h"
#include "level/niveles.h"

namespace zv {

namespace {
constexpr double kBandMargin = 64;
// The hit line's picture, where a note stands at the middle of its best window
// (the line itself judges from the bottom edge), and the score's band below it.
constexpr double kDrawnLineY = 1600 - kBestWindowAhead;
constexpr double kScoreBandTop = 1500;
bool on_level() { return rt::game().on_screen("Niveles"); }
}  // namespace

obj_linea* hit_line() {
    return rt::game().first_where<obj_linea>([](const obj_linea& l) { return l.xd == 2; });
}

std::string score_text(double puntaje) {
    const long long whole = std::llround(puntaje);
    char buf[32];
    std::snprintf(buf, sizeof buf, whole >= 0 ? "%010lld" : "%lld", whole);
    return buf;
}

obj_linea::obj_linea() { sprite = rt::game().sprite("spr_linea"); }

void obj_linea::on_create() {
    xd = 0;
    inactive = 0;
    frame = 0;
    frame_speed = 0;
    alpha = 1;
    state().progree = 0;
    Notas_Maximas(*this);
}

void obj_linea::on_step() {
    update_delta_factor();
    rt::Game& game = rt::game();
    if (on_level() && inactive == 0) vspeed = 20 * state().delta_factor;
    rt::Rect band = game.view(0).world_rect();
    band.left -= kBandMargin, band.top -= kBandMargin;
    band.right += kBandMargin, band.bottom += kBandMargin;
    game.activate_region(band);
}

void obj_linea::on_key_held(int code) {
    if (code != rt::key::Alt || !rt::game().input().released(rt::key::C)) return;
    GameState& g = state();
    g.hack = g.hack == 1 ? 0 : 1;
}

void obj_linea::on_draw() {
    // On the level the line's picture is the screen layer's, where a note
    // stands at the middle of its best window; a second one in the world
    // would trail it by a step's advance.
    if (xd != 2 || !on_level()) Instance::on_draw();
}

void obj_linea::on_pre_draw() { rt::game().view(0).angle = on_level() ? 180 : 0; }

void obj_linea::on_draw_screen() {
    rt::Draw& d = rt::game().draw();
    const GameState& g = state();
    set_caption_style();
    d.set_alpha(alpha);
    auto caption = [](double cx, double cy, const std::string& text, double scale) {
        draw_text_outline(cx, cy, text, 3, rt::kBlack, 15, scale, scale, 0);
    };
    auto own_sprite = [&](double sx, double sy, double xs, double ys) {
        d.sprite(sprite, 0, sx, sy, xs, ys, 0, rt::kWhite, 1);
    };
    switch (xd) {
        case 0:
            own_sprite(x, y, xscale, yscale);
            caption(360, 165, g.dificultad, 0.95);
            records();
            break;
        case 1:
            // As tall as the other banners make it, but no wider than the screen.
            own_sprite(x, y, 1, 1.2);
            caption(360, 45, g.name_song, 0.9);
            break;
        case 2: {
            // The score's band hides the lanes' ends, so its digits stand clear.
            d.rectangle(0, kScoreBandTop, 720, 1600, rt::kBlack, 0.65, false);
            const double percent = max_hp != 0 ? g.progree / max_hp * 100 : 0;
            d.healthbar(0, 1520, 720, 1600, percent, rt::kBlack, 65280, 65280, false, false);
            drawn_bar_width = 720 * std::clamp(percent, 0.0, 100.0) / 100;
            own_sprite(x, kDrawnLineY, 1.2, -1.2);
            // Formatted again only when the score moves: this runs every step.
            if (g.puntaje != drawn_score_of) drawn_score = score_text(g.puntaje);
            drawn_score_of = g.puntaje;
            caption(360, 1560, drawn_score, 1.05);
            break;
        }
        case 3:
            own_sprite(x, y, xscale, yscale);
            break;
        case 4:
            own_sprite(x, y, xscale, yscale);
            caption(360, 45, g.Albun_Name, 1.05);
            break;
        case 5:
            own_sprite(x, y, xscale, yscale);
            caption(360, y, "Select Album to Play", 1.05);
            break;
        default:
            break;
    }
}

}  // namespace zv
