/*
 * Fills the shared game state at start-up, then loads the settings and best scores from the data
 * file and saves them back. Game_Start sets the fixed values first, reads the file in one open and
 * close, and writes in a second. Game_End saves just the scores, through the same helper.
 * update_delta_factor is separate: it turns the elapsed time of a step into the factor kept in the
 * state.
 */
#include "core/game_start.h"

#include <cmath>
#include <string>

#include "core/sounds.h"
#include "core/state.h"
#include "runtime/game.h"

namespace zv {

namespace {

// The key under which a score is stored, such as global.pianorecord1[5]. Reading and writing both
// build it here, and a changed format would no longer find scores already saved.
std::string record_key(int table, int level) {
    return "global.pianorecord" + std::to_string(table) + "[" + std::to_string(level) + "]";
}

// The caller must have the file open and close it afterwards. The second bound keeps the index
// inside the 41 slots whatever nivel_maximo holds.
void write_records(rt::IniStore& ini) {
    GameState& g = state();
    const std::array<double, 41>* tables[] = {&g.pianorecord1, &g.pianorecord2, &g.pianorecord3};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i <= g.nivel_maximo && i <= 40; ++i)
            ini.write_real(kDataSection, record_key(t + 1, i), (*tables[t])[i]);
}

}  // namespace

void Game_Start() {
    rt::Game& game = rt::game();
    GameState& g = state();
    game.random().randomize();
    game.audio().set_master_gain(0);
    g.negrito = 0;
    g.colorxd = 255;
    g.creador = ZORVANE_AUTHORING ? 1 : 0;
    g.hack = 0;
    // Has to be set before the scores are loaded or saved, as both loops run up to it.
    g.nivel_maximo = 40;
    g.Albun_Maximo = 5;
    g.volumen = 0;
    g.menu_song = 5;
    play(music(g.menu_song), true, 0);
    g.vida = 100;
    g.name_song = "No Song";
    g.Albun_Name = "No Album";
    g.nivel = 1;
    g.Albun = 1;
    g.puntaje = 0;

    rt::IniStore& ini = game.ini();
    // A file that cannot be read in full, or holds lines but none of ours, is
    // someone's data all the same: it is kept aside, not replaced by the defaults.
    const rt::IniStore::Opened opened = ini.open(kDataFile);
    if (opened == rt::IniStore::Opened::Unreadable ||
        (opened == rt::IniStore::Opened::Read && ini.held_lines() && !ini.has_section(kDataSection)))
        ini.set_aside();
    g.dificultad = ini.read_string(kDataSection, "dificultad", "INSANE");
    // A refused value, or one that is no number, plays as the default and is
    // left in the file as found. NaN fails both range tests.
    const double mode = ini.read_real(kDataSection, "gamemodes", 2);
    g.gamemodes_refused = !gamemodes_readable(mode);
    g.gamemodes = g.gamemodes_refused ? 2 : mode;
    const bool has_cal = !ini.read_string(kDataSection, "calibration", "").empty();
    // The fallback depends on whether the key has text. With none it is 60, which is accepted and
    // saved below; with some it is NaN, so text that yields no number is refused instead of being
    // overwritten by 60.
    const double cal = ini.read_real(kDataSection, "calibration", has_cal ? NAN : 60);
    g.calibration_refused = !calibration_playable(cal);
    g.calibration = g.calibration_refused ? 60 : cal;
    std::array<double, 41>* tables[] = {&g.pianorecord1, &g.pianorecord2, &g.pianorecord3};
    for (int t = 0; t < 3; ++t) {
        (*tables[t])[0] = 0;
        for (int i = 1; i <= g.nivel_maximo && i <= 40; ++i)
            (*tables[t])[i] = ini.read_real(kDataSection, record_key(t + 1, i), 0);
    }
    ini.close();

    // This second pass also puts the defaults of absent keys into the file, so a first run leaves
    // a complete one.
    ini.open(kDataFile);
    ini.write_string(kDataSection, "dificultad", g.dificultad);
    if (!g.gamemodes_refused) ini.write_real(kDataSection, "gamemodes", g.gamemodes);
    if (!g.calibration_refused) ini.write_real(kDataSection, "calibration", g.calibration);
    write_records(ini);
    ini.close();

    if (game.services().os() == rt::OsKind::Android)
        game.services().ad_init(ZORVANE_AD_UNIT_ID, ZORVANE_AD_APP_ID);
}

void Game_End() {
    rt::IniStore& ini = rt::game().ini();
    ini.open(kDataFile);
    write_records(ini);
    ini.close();
}

void ads_load() { rt::game().services().ad_load(); }
void ads_show() { rt::game().services().ad_show(); }

void update_delta_factor() {
    // Microseconds become seconds and are then scaled: a step of 16,667 at an effective
    // calibration of 60 gives about 1.
    state().delta_factor = rt::game().delta_time_us() / 1000000.0 * effective_calibration();
}

}  // namespace zv
