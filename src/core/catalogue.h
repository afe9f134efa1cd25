#pragma once
// The song catalogue: album titles and, per level, the song's title, music,
// chart, difficulty rating and entry count.
#include "level/chart.h"
#include "runtime/instance.h"

namespace zv {

class obj_linea;

// Album `Albun`'s title into `Albun_Name`; nothing outside 1 to 5.
void Albunes();
// Level `nivel`'s title and music into `name_song` and `menu_song`.
void Canciones();
// Runs level `nivel`'s chart function into the caller's chart.
void Tablaturas(Chart& chart);
// Draws level `nivel`'s difficulty rating 8 pixels below the caller.
void Dificultad_local(const rt::Instance& caller);
// The caller's `max_hp` becomes level `nivel`'s entry count.
void Notas_Maximas(obj_linea& caller);
// "Record: " and the current level's best score on the current difficulty.
void records();

// Level's entry count, 0 outside 1 to 40.
int entry_count(int level);

}  // namespace zv
