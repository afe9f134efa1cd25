/*
 * Looks up what belongs to a level in one constant 40-row table and passes it on to the shared
 * game state, the calling object or the screen. The functions that act on the current level read
 * it from that state, while entry_count takes its level as an argument. Tablaturas asks the chart
 * lookup instead, and records reads the score tables of the chosen difficulty. A level outside 1
 * to 40 finds no row, and then the lookups write and draw nothing.
 */
#include "core/catalogue.h"

#include <array>
#include <cmath>
#include <string>

#include "charts/charts.h"
#include "core/state.h"
#include "core/text_outline.h"
#include "level/obj_linea.h"
#include "runtime/game.h"

namespace zv {

namespace {

struct Song {
    const char* title;
    int music;
    int rating;
    int entries;
};

constexpr std::array<const char*, 5> kAlbums = {"Easy Demon", "Medium Demon", "Hard Demon",
                                                "Insane Demon", "Extreme Demon"};

// The position of a row is its level: level 1 is row 0 and level 40 is row 39, with 2751 entries.
// Inserting or moving a row renumbers the levels after it, while saved scores stay under their old
// level numbers.
constexpr std::array<Song, 40> kSongs = {{
    {"Rise Up", 3, 1, 490},
    {"Outbreaker", 16, 1, 727},
    {"Plasma Pulse 3", 27, 2, 540},
    {"Digital Descent", 12, 2, 752},
    {"Pumped Up Kicks", 8, 2, 781},
    {"Death Moon", 0, 3, 706},
    {"Reanimation", 1, 3, 681},
    {"Nine Circles", 31, 3, 781},
    {"Spagheti On The Side", 15, 4, 791},
    {"I Love You", 22, 4, 819},
    {"Unity", 19, 5, 956},
    {"Idols", 36, 5, 914},
    {"Nock Em", 41, 5, 840},
    {"Ultrasonic", 20, 5, 876},
    {"Panasonic", 43, 6, 891},
    {"Black Blizzard", 23, 6, 902},
    {"Zodiac", 32, 6, 984},
    {"Forzaken Neon", 26, 6, 991},
    {"HeartBeat", 42, 7, 1125},
    {"Retencion", 14, 7, 1156},
    {"Phobos", 33, 7, 1144},
    {"Duelo Maestro", 13, 7, 1155},
    {"Subsonic", 40, 7, 1112},
    {"Artificial Ascent", 25, 8, 1173},
    {"Falling Up", 38, 8, 1234},
    {"8o", 35, 8, 1281},
    {"50,000", 21, 8, 1288},
    {"Hypersonic", 29, 8, 1327},
    {"Blade of Justice", 7, 8, 1317},
    {"Hydra", 17, 9, 1346},
    {"Killbot", 30, 9, 1425},
    {"Aftercatabath", 34, 9, 1511},
    {"Nantendo", 39, 9, 1524},
    {"Esencia", 6, 9, 1623},
    {"Silent Circles", 28, 10, 1524},
    {"The Yandere", 24, 10, 1768},
    {"Supersonic", 4, 10, 1657},
    {"Airborne Robots", 18, 10, 1775},
    {"Space Battle", 2, 10, 2660},
    {"Freedom Dive", 37, 11, 2751},
}};

// The range is tested before the cast, because level 0 would otherwise wrap to a huge unsigned
// index.
const Song* song_of(int level) {
    return level >= 1 && level <= 40 ? &kSongs[static_cast<std::size_t>(level - 1)] : nullptr;
}

}  // namespace

// An album number out of range leaves the previous title in place.
void Albunes() {
    GameState& g = state();
    if (g.Albun >= 1 && g.Albun <= 5) g.Albun_Name = kAlbums[static_cast<std::size_t>(g.Albun - 1)];
}

void Canciones() {
    GameState& g = state();
    if (const Song* s = song_of(g.nivel)) {
        g.name_song = s->title;
        g.menu_song = s->music;
    }
}

void Tablaturas(Chart& chart) {
    if (ChartFn fn = chart_function_for_level(state().nivel)) fn(chart);
}

void Dificultad_local(const rt::Instance& caller) {
    if (const Song* s = song_of(state().nivel))
        rt::game().draw().text_colored(caller.x, caller.y + 8, std::to_string(s->rating), 0.67,
                                       0.67, 0, rt::kBlack, 1);
}

void Notas_Maximas(obj_linea& caller) {
    if (const Song* s = song_of(state().nivel)) caller.max_hp = s->entries;
}

void records() {
    const std::array<double, 41>* table = records_table(state().dificultad);
    if (!table) return;
    const int level = state().nivel;
    // The score tables have 41 slots, so the level indexes them directly, without the minus one
    // the song table needs.
    const double best = level >= 0 && level <= 40 ? (*table)[static_cast<std::size_t>(level)] : 0;
    // Rounds to the nearest whole number with halves going up for positive scores, so 87.5 is
    // shown as 88.
    const auto whole = static_cast<long long>(std::llround(best));
    draw_text_outline(360, 1560, "Record: " + std::to_string(whole), 3, rt::kBlack, 15, 0.95, 0.95,
                      0);
}

int entry_count(int level) {
    const Song* s = song_of(level);
    return s ? s->entries : 0;
}

}  // namespace zv
