#pragma once
// A level entered directly on the headless runtime, with helpers to reach
// its pieces.
#include <string>

#include "core/obj_negro.h"
#include "core/sounds.h"
#include "core/state.h"
#include "level/obj_bala.h"
#include "level/obj_linea.h"
#include "level/obj_nota.h"
#include "level/obj_pause.h"
#include "level/obj_prueba_lvl.h"
#include "level/obj_sms.h"
#include "support/harness.h"

namespace zvtest {

struct Level {
    explicit Level(const std::string& dificultad = "INSANE", int nivel = 1) {
        h.state().dificultad = dificultad;
        h.state().nivel = nivel;
        h.state().menu_song = 3;  // level 1's music; the song selection leaves it
        h.enter("Niveles");
    }

    // The fader opens black; 20 steps clear it.
    void clear_fader() { h.step(20); }

    // Steps until the chart player has started the song.
    void until_music() {
        for (int i = 0; i < 5000 && !playing(); ++i) h.step();
    }
    bool playing() { return zv::is_playing(zv::song_music()); }

    zv::obj_linea& line() { return *zv::hit_line(); }
    zv::obj_prueba_lvl* player() { return h.game().first<zv::obj_prueba_lvl>(); }
    int count_notes() {
        return static_cast<int>(h.game().count_active(rt::type_id<zv::obj_nota>()));
    }
    int count_shots() {
        return static_cast<int>(h.game().count_active(rt::type_id<zv::obj_bala>()));
    }

    // A note placed at a world point (its create handler moves it; this
    // puts it back).
    zv::obj_nota& note_at(double x, double y) {
        zv::obj_nota& n = h.game().create<zv::obj_nota>(x, 0);
        n.x = x, n.y = y;
        return n;
    }
    // The world y at which a note's box lies `gap` pixels ahead of the line's.
    double ahead(double gap) {
        const rt::Rect lb = line().bbox();
        const double half_note = 22;  // spr_nota is 44 high, centred
        return lb.bottom + half_note + gap;
    }

    int sounds_started(const std::string& name) {
        int n = 0;
        for (const auto& s : h.p.audio.started()) n += s == name;
        return n;
    }

    Harness h;
};

}  // namespace zvtest
