/*
 * Takes a note from its creation ahead of the hit line to its end: a shot, the miss line, or the
 * hit line itself while hack is 1. Shots and misses also change vida in on_collision, while
 * on_destroy does the scoring common to all endings, judged from where the note stands.
 */
#include "level/obj_nota.h"

#include "core/obj_negro.h"
#include "core/state.h"
#include "level/fail.h"
#include "level/lanes.h"
#include "level/obj_background.h"
#include "level/obj_bala.h"
#include "level/obj_linea.h"
#include "level/obj_linea_2.h"
#include "level/obj_sms.h"
#include "level/obj_sms_2.h"

namespace zv {

namespace {

constexpr double kParkDistance = 2000;

struct Judgement {
    int frame;
    double points;
};

// Bounds are exclusive and tested from nearest up: a gap of 249 earns 1500, exactly 250 earns
// 1200, and 750 or more earns 500. A note already behind the line scores nothing.
Judgement judge(const obj_nota& note, const obj_linea& line) {
    if (note.y < line.y) return {4, 0};
    const double d = rt::box_distance(note, line);
    if (d < 250) return {0, 1500};
    if (d < 500) return {1, 1200};
    if (d < 750) return {2, 800};
    return {3, 500};
}

}  // namespace

void show_judgement(int frame) {
    obj_sms& sms = rt::game().create<obj_sms>(360, 75);
    sms.frame_speed = 0;
    sms.frame = frame;
    // The range check guards the five-entry tally; the popup appears regardless.
    if (obj_linea* line = hit_line(); line && frame >= 0 && frame < 5)
        ++line->judgements_shown[static_cast<std::size_t>(frame)];
}

obj_nota::obj_nota() {
    sprite = rt::game().sprite("spr_nota");
    collide_with<obj_linea>();
    collide_with<obj_bala>();
    collide_with<obj_linea_2>();
}

void obj_nota::on_create() {
    const GameState& g = state();
    tint = g.colorxd;
    y += 3300;
    rt::Random& r = rt::game().random();
    // INSANE matches neither branch, so the note keeps the x it was created with.
    if (g.dificultad == "EASY")
        x = r.choose({120.0, 360.0, 600.0});
    else if (g.dificultad == "HARD")
        x = r.choose({90.0, 270.0, 450.0, 630.0});
    note_xscale(g.dificultad, xscale);
}

void obj_nota::on_begin_step() {
    // Without a hit line (after a failure) there is nothing to measure against.
    const obj_linea* line = hit_line();
    // A parked note relies on the activate_region call in obj_linea::on_step to wake it.
    if (line && rt::box_distance(*this, *line) > kParkDistance) rt::game().deactivate(*this);
}

void obj_nota::on_collision(rt::Instance& other) {
    rt::Game& game = rt::game();
    GameState& g = state();
    if (other.is<obj_linea>()) {
        if (g.hack == 1) game.destroy(*this);
    } else if (other.is<obj_bala>()) {
        // Until the fader is clear, shot and note pass through each other and both survive.
        if (!fader_clear()) return;
        game.destroy(*this);
        game.destroy(other);
        g.vida += life_for_hit(g.dificultad);
    } else if (other.is<obj_linea_2>()) {
        game.destroy(*this);
        g.vida += life_for_miss(g.dificultad);
    }
}

void obj_nota::on_destroy() {
    rt::Game& game = rt::game();
    GameState& g = state();
    // Missed notes count too, so the progress bar shows notes finished, not notes hit.
    g.progree += 1;
    game.each<obj_background>([](obj_background& b) { b.palpito = 1; });
    if (g.vida < 1) {
        fail();
        return;
    }
    obj_sms_2& flash = game.create<obj_sms_2>(x, y);
    flash.frame_speed = -0.5 * g.delta_factor;
    const obj_linea* line = hit_line();
    const Judgement j = line ? judge(*this, *line) : Judgement{0, 0};
    show_judgement(j.frame);
    g.puntaje += j.points;
}

}  // namespace zv
