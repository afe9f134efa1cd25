// Written by tools/chartgen/chartgen.py; edit the generator, not this file.
#include <array>

#include "charts/charts.h"

namespace zv {

namespace {

struct LevelChart {
    ChartFn fn;
    int beat_units;
};

constexpr std::array<LevelChart, 40> kLevels = {{
    {Rise_Up_Tab, 38},
    {Outbreaker_Tab, 36},
    {Plasma_Pulse_3_Tab, 30},
    {Digital_Descent_Tab, 28},
    {Pumped_Up_Kicks_Tab, 30},
    {Death_Moon_Tab, 24},
    {Reanimation_Tab, 20},
    {Nine_Circles_Tab, 24},
    {Spagheti_On_The_Side_Tab, 20},
    {I_Love_You_Tab, 22},
    {Unity_Tab, 20},
    {Idols_Tab, 20},
    {Nock_Em_Tab, 20},
    {Ultrasonic_Tab, 24},
    {Panasonic_Tab, 36},
    {Black_Blizzard_Tab, 36},
    {Zodiac_Tab, 22},
    {Forzaken_Neon_Tab, 28},
    {HeartBeat_Tab, 36},
    {Retencion_Tab, 32},
    {Phobos_Tab, 32},
    {Duelo_Maestro_Tab, 32},
    {Subsonic_Tab, 36},
    {Artificial_Ascent_Tab, 36},
    {Falling_Up_Tab, 32},
    {Eighto_Tab, 32},
    {Cincuenta_Tab, 32},
    {Hypersonic_Tab, 32},
    {Blade_of_Justice_Tab, 32},
    {Hydra_Tab, 28},
    {Killbot_Tab, 28},
    {Aftercatabath_Tab, 28},
    {Nantendo_Tab, 28},
    {Esencia_Tab, 28},
    {Silent_Circles_Tab, 24},
    {The_Yandere_Tab, 24},
    {Supersonic_Tab, 24},
    {Airborne_Robots_Tab, 24},
    {Space_Battle_Tab, 24},
    {Freedom_Dive_Tab, 20},
}};

bool in_range(int level) { return level >= 1 && level <= 40; }

}  // namespace

ChartFn chart_function_for_level(int level) {
    return in_range(level) ? kLevels[level - 1].fn : nullptr;
}

int chart_beat_units(int level) { return in_range(level) ? kLevels[level - 1].beat_units : 0; }

}  // namespace zv
