// The one file that reads the game's charts.
#include <string>

#include "charts/charts.h"
#include "level/chart.h"
#include "tracks.h"

namespace musicgen {

// Nota_ and Alarm_ are parallel lists read from index 1. A level without a chart function leaves
// the chart empty, so the song gets no notes.
SongChart load_chart(int level) {
    using namespace zv;
    SongChart song;
    Chart chart;
    if (auto fn = chart_function_for_level(level)) fn(chart);
    for (std::size_t i = 1; i <= chart.Nota_.last_index(); ++i) {
        const std::string& lane = chart.Nota_.get(i);
        // The leading 0 lets an empty entry parse as 0 instead of making std::stod throw; "12.5"
        // is read as "012.5" and cut to 12.
        int time = static_cast<int>(std::stod("0" + chart.Alarm_.get(i)));
        // Lane 6 is the closing marker: its time ends the song and entries after it are not read.
        if (lane == "6.000000") {
            song.close_time = time;
            break;
        }
        for (int l = 1; l <= 5; ++l)
            if (lane == std::to_string(l) + ".000000") song.notes.push_back({time, l});
    }
    song.beat_units = chart_beat_units(level);
    const SongPlan plan = song_plan_for_level(level);
    song.slot_units = plan.slot_units;
    song.form = plan.form ? plan.form : "";
    for (const SongSection& s : plan.sections)
        song.sections.push_back({static_cast<Part>(static_cast<int>(s.kind)), s.start, s.end,
                                 s.intensity});
    return song;
}

}  // namespace musicgen
