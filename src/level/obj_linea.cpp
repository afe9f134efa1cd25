#include "level/obj_linea.h"

#include <cmath>
#include <cstdio>

#include "core/catalogue.h"
#include "core/game_start.h"
#include "core/state.h"
#include "core/text_outline.h"

namespace zv {

namespace {
constexpr double kBandMargin = 64;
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
            own_sprite(x, y, 1.2, 1.2);
            caption(360, 45, g.name_song, 0.9);
            break;
        case 2: {
            const double percent = max_hp != 0 ? g.progree / max_hp * 100 : 0;
            d.healthbar(0, 1520, 720, 1600, percent, rt::kBlack, 65280, 65280, false, false);
            drawn_bar_width = 720 * std::clamp(percent, 0.0, 100.0) / 100;
            own_sprite(x, 1600, 1.2, -1.2);
            // Formatted again only when the score moves: this runs every step.
            if (g.puntaje != drawn_score_of) drawn_score = score_text(g.puntaje);
            drawn_score_of = g.puntaje;
            caption(360, 1570, drawn_score, 1.05);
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
            caption(360, 1570, "Select Album to Play", 1.05);
            break;
        default:
            break;
    }
}

}  // namespace zv
