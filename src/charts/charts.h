#pragma once
// Written by tools/chartgen/chartgen.py; edit the generator, not this file.
// The forty chart functions, one per level, a lookup by level, and each
// song's plan: the sections that both its chart and its music follow.
#include <span>

#include "level/chart.h"

namespace zv {

void Rise_Up_Tab(Chart& c);
void Outbreaker_Tab(Chart& c);
void Plasma_Pulse_3_Tab(Chart& c);
void Digital_Descent_Tab(Chart& c);
void Pumped_Up_Kicks_Tab(Chart& c);
void Death_Moon_Tab(Chart& c);
void Reanimation_Tab(Chart& c);
void Nine_Circles_Tab(Chart& c);
void Spagheti_On_The_Side_Tab(Chart& c);
void I_Love_You_Tab(Chart& c);
void Unity_Tab(Chart& c);
void Idols_Tab(Chart& c);
void Nock_Em_Tab(Chart& c);
void Ultrasonic_Tab(Chart& c);
void Panasonic_Tab(Chart& c);
void Black_Blizzard_Tab(Chart& c);
void Zodiac_Tab(Chart& c);
void Forzaken_Neon_Tab(Chart& c);
void HeartBeat_Tab(Chart& c);
void Retencion_Tab(Chart& c);
void Phobos_Tab(Chart& c);
void Duelo_Maestro_Tab(Chart& c);
void Subsonic_Tab(Chart& c);
void Artificial_Ascent_Tab(Chart& c);
void Falling_Up_Tab(Chart& c);
void Eighto_Tab(Chart& c);
void Cincuenta_Tab(Chart& c);
void Hypersonic_Tab(Chart& c);
void Blade_of_Justice_Tab(Chart& c);
void Hydra_Tab(Chart& c);
void Killbot_Tab(Chart& c);
void Aftercatabath_Tab(Chart& c);
void Nantendo_Tab(Chart& c);
void Esencia_Tab(Chart& c);
void Silent_Circles_Tab(Chart& c);
void The_Yandere_Tab(Chart& c);
void Supersonic_Tab(Chart& c);
void Airborne_Robots_Tab(Chart& c);
void Space_Battle_Tab(Chart& c);
void Freedom_Dive_Tab(Chart& c);

using ChartFn = void (*)(Chart&);

// The chart function of a level 1..40; nullptr for any other level.
ChartFn chart_function_for_level(int level);

// Time units per beat of a level's song (1..40; 0 for any other level).
// Chart notes fall on this beat grid counted from time 0.
int chart_beat_units(int level);

enum class SectionKind { Intro, Verse, Chorus, Bridge, Break, Build, Drop, Outro };

struct SongSection {
    SectionKind kind;
    int start;      // time units, from the music's start
    int end;        // exclusive; the last section reaches the closing marker
    int intensity;  // percent of a chorus's density
};

struct SongPlan {
    int beat_units = 0;  // time units per beat; 4 beats a bar
    int slot_units = 0;  // the chart's grid step
    const char* form = "";
    std::span<const SongSection> sections;
};

// A level's song plan (1..40); an empty plan for any other level.
SongPlan song_plan_for_level(int level);

}  // namespace zv
