#pragma once
// What the music tool makes: the forty songs (each keeping time with its
// level's chart), the start-up and menu loops and three effects.
#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace musicgen {

struct ChartNote {
    int time = 0;  // time units, 1/60 s at the default calibration
    int lane = 1;  // 1..5
};

enum class Part { Intro, Verse, Chorus, Bridge, Break, Build, Drop, Outro };

struct Section {
    Part part = Part::Verse;
    int start = 0, end = 0;  // time units
    int intensity = 100;     // percent of a chorus
};

struct SongChart {
    std::vector<ChartNote> notes;
    int close_time = 0;  // the closing marker's time
    int beat_units = 0;  // time units per beat of the chart's grid; 0 if unknown
    int slot_units = 0;  // the chart's grid step
    std::string form;
    std::vector<Section> sections;  // the song's plan, shared with its chart
};

// Music asset number of each level 1..40, as the song catalogue has it.
int asset_of_level(int level);
// The level whose song an asset number plays, or 0 for none.
int level_of_asset(int asset);

// Reads a level's chart through its chart function.
SongChart load_chart(int level);

enum class Kind { Music, Effect };

struct TrackInfo {
    std::string name;  // asset name, also the file's stem
    Kind kind;
};

// Every sound the game loads, in manifest order.
std::vector<TrackInfo> all_tracks();

// Exact length in samples of a track; songs read their chart.
std::int64_t track_samples(const std::string& name);
// Renders a track; false for an unknown name.
bool render_track(const std::string& name, Buffer& out);

// Each track's key and the pitch profile it is expected to sound.
std::string key_report();

}  // namespace musicgen
