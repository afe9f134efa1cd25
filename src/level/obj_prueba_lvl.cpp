/*
 * Plays a level from chart to result. The chart is read when the screen starts, then turned into
 * notes one entry per step, while a later timer starts the song and another waits for it to end.
 * First delays sit in Alarm, counted in time units by on_step; repeats use the inherited alarm,
 * counted in steps. Both lead to on_timer.
 */
#include "level/obj_prueba_lvl.h"

#include <algorithm>
#include <cstdlib>

#include "core/catalogue.h"
#include "core/game_start.h"
#include "core/obj_negro.h"
#include "core/sounds.h"
#include "core/state.h"
#include "level/lanes.h"
#include "level/obj_background.h"
#include "level/obj_bala.h"
#include "level/obj_gg.h"
#include "level/obj_linea.h"
#include "level/obj_nota.h"
#include "level/obj_pause.h"
#include "level/obj_pause_buttons.h"

namespace zv {

void obj_prueba_lvl::on_create() {
    rt::game().audio().stop_all();
    fpn = 0;
    jojojo = 20;
    state().delta_factor = 1;
    Alarm.fill(kIdle);
    Alarm[5] = 1;
    // The music must start before the first completion check at 200: a check that finds no music
    // playing ends the level.
    Alarm[0] = 150;
    Alarm[6] = 200;
    song_ = song_music();
}

void obj_prueba_lvl::on_screen_start() {
    Chart chart;
    Tablaturas(chart);
    Alarm_ = std::move(chart.Alarm_);
    Nota_ = std::move(chart.Nota_);
}

void obj_prueba_lvl::on_begin_step() {
    if (!fader_clear()) return;
    const obj_linea* line = hit_line();
    if (!line) return;
    rt::Game& game = rt::game();
    for (const LaneKey& k : lane_keys(state().dificultad))
        if (game.input().pressed(k.code)) game.create<obj_bala>(k.x, line->y);
}

void obj_prueba_lvl::on_step() {
    update_delta_factor();
    const double df = state().delta_factor;
    // With a delta_factor of 1, a timer set to 1 drops to 0 in one step and fires in the next. The
    // alive() test ends the loop should a handler destroy this object.
    for (int i = 0; i < 12 && alive(); ++i) {
        double& t = Alarm[static_cast<std::size_t>(i)];
        // A remainder in the last digits has run out: 2,250 steps of 1/15
        // leave 3.4e-12 of 150, which would cost a step.
        if (t > kGateTolerance) {
            // Never below 0, so a step long enough to overshoot -100 still
            // leaves the timer to run out on the next step.
            t = std::max(t - df, 0.0);
        } else if (t > kIdle) {
            // Set to idle before the call, so that a handler can arm the same timer again without
            // losing the new value.
            t = kIdle;
            on_timer(i);
        }
    }
}

void obj_prueba_lvl::on_timer(int index) {
    switch (index) {
        case 0:
            start_music();
            break;
        case 5:
            lay_out_entry();
            break;
        case 6:
            check_completion();
            break;
        default:
            break;
    }
}

void obj_prueba_lvl::lay_out_entry() {
    // Counted up before reading, so the first entry used is 1, not 0.
    ++fpn;
    const auto i = static_cast<std::size_t>(fpn);
    const std::string& lane = Nota_.get(i);
    // The closing marker ends laying out; so does a chart that lacks one.
    if (lane == kClosingMarker || i > Nota_.last_index()) return;
    double x = 0;
    rt::Color tint = 0;
    if (lane_of(lane, x, tint)) {
        // Distance grows with chart time: a time of 50 puts the note at y = 20 * 50 = 1000. Text
        // that is not a number reads as 0.
        const double t = std::strtod(Alarm_.get(i).c_str(), nullptr);
        obj_nota& note = rt::game().create<obj_nota>(x, jojojo * t);
        note.tint = tint;
    }
    alarm[5] = 1;
}

void obj_prueba_lvl::start_music() {
    play(song_, false, 1);
    rt::game().each<obj_background>([](obj_background& b) { b.palpito = 1; });
}

void obj_prueba_lvl::check_completion() {
    rt::Game& game = rt::game();
    if (is_playing(song_)) {
        alarm[6] = 1;
        return;
    }
    GameState& g = state();
    game.audio().stop_all();
    play(sound("snd_gg"), false, 0);
    if (obj_negro* fader = game.first<obj_negro>()) fader->dark = 1;
    if (obj_gg* gg = game.first<obj_gg>()) {
        gg->alpha = 1;
        gg->alarm[0] = 1;
    }
    // With the pause button and its menu gone, a finished level can no longer be paused or
    // resumed.
    game.each<obj_pause>([&](obj_pause& p) { game.destroy(p); });
    game.each<obj_pause_buttons>([&](obj_pause_buttons& b) { game.destroy(b); });
    if (g.gamemodes == 2)
        if (std::array<double, 41>* table = records_table(g.dificultad)) {
            // Slots are indexed by the level number itself, so 41 slots serve levels 1 to 40 and
            // slot 0 is not written. A score equal to the record leaves it as it is.
            if (g.nivel >= 1 && g.nivel <= 40) {
                double& best = (*table)[static_cast<std::size_t>(g.nivel)];
                if (g.puntaje > best) best = g.puntaje;
            }
        }
}

}  // namespace zv
