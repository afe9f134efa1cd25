#pragma once
// Reads a chart back from its arrays, strictly in the text form the chart
// player compares, so a test sees what the level would play.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "charts/charts.h"
#include "level/chart.h"

namespace zv::chart_test {

// "192.000000" -> 192; anything else (no digits, other decimals) -> nullopt.
inline std::optional<int> whole_number_text(const std::string& text) {
    const std::string tail = ".000000";
    if (text.size() <= tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail))
        return std::nullopt;
    const std::string digits = text.substr(0, text.size() - tail.size());
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    return std::stoi(digits);
}

struct ReadChart {
    Chart raw;
    std::vector<int> times;  // entries 1..N at [0..N-1]
    std::vector<int> lanes;
    bool well_formed = true;  // every index 1..N held both texts in number form

    std::size_t entries() const { return times.size(); }
    // Gaps between successive notes: the closing marker is left out.
    std::vector<int> note_gaps() const {
        std::vector<int> gaps;
        for (std::size_t i = 1; i + 1 < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }
};

inline ReadChart read_chart(ChartFn fn) {
    ReadChart c;
    fn(c.raw);
    const std::size_t n = std::max(c.raw.Alarm_.last_index(), c.raw.Nota_.last_index());
    for (std::size_t i = 1; i <= n; ++i) {
        const auto t = whole_number_text(c.raw.Alarm_.get(i));
        const auto l = whole_number_text(c.raw.Nota_.get(i));
        if (!t || !l) c.well_formed = false;
        c.times.push_back(t.value_or(-1));
        c.lanes.push_back(l.value_or(-1));
    }
    return c;
}

// Notes per second between the first and the last note.
inline double mean_density(const ReadChart& c) {
    const std::size_t notes = c.times.size() - 1;
    return static_cast<double>(notes - 1) * 60.0 / (c.times[notes - 1] - c.times[0]);
}

// Notes in each whole 10 s from the first note on.
inline std::vector<int> ten_second_counts(const ReadChart& c) {
    const std::size_t notes = c.times.size() - 1;
    std::vector<int> counts;
    for (int a = c.times[0]; a + 600 <= c.times[notes - 1]; a += 600)
        counts.push_back(static_cast<int>(std::count_if(
            c.times.begin(), c.times.begin() + static_cast<long>(notes),
            [&](int t) { return t >= a && t < a + 600; })));
    return counts;
}

inline double median_of(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Every level's chart function, rating and entry count, as the catalogue has them.
struct Level {
    int level;
    ChartFn fn;
    int rating;
    int entries;
};

inline const Level kLevels[] = {
    {1, Rise_Up_Tab, 1, 490},
    {2, Outbreaker_Tab, 1, 727},
    {3, Plasma_Pulse_3_Tab, 2, 540},
    {4, Digital_Descent_Tab, 2, 752},
    {5, Pumped_Up_Kicks_Tab, 2, 781},
    {6, Death_Moon_Tab, 3, 706},
    {7, Reanimation_Tab, 3, 681},
    {8, Nine_Circles_Tab, 3, 781},
    {9, Spagheti_On_The_Side_Tab, 4, 791},
    {10, I_Love_You_Tab, 4, 819},
    {11, Unity_Tab, 5, 956},
    {12, Idols_Tab, 5, 914},
    {13, Nock_Em_Tab, 5, 840},
    {14, Ultrasonic_Tab, 5, 876},
    {15, Panasonic_Tab, 6, 891},
    {16, Black_Blizzard_Tab, 6, 902},
    {17, Zodiac_Tab, 6, 984},
    {18, Forzaken_Neon_Tab, 6, 991},
    {19, HeartBeat_Tab, 7, 1125},
    {20, Retencion_Tab, 7, 1156},
    {21, Phobos_Tab, 7, 1144},
    {22, Duelo_Maestro_Tab, 7, 1155},
    {23, Subsonic_Tab, 7, 1112},
    {24, Artificial_Ascent_Tab, 8, 1173},
    {25, Falling_Up_Tab, 8, 1234},
    {26, Eighto_Tab, 8, 1281},
    {27, Cincuenta_Tab, 8, 1288},
    {28, Hypersonic_Tab, 8, 1327},
    {29, Blade_of_Justice_Tab, 8, 1317},
    {30, Hydra_Tab, 9, 1346},
    {31, Killbot_Tab, 9, 1425},
    {32, Aftercatabath_Tab, 9, 1511},
    {33, Nantendo_Tab, 9, 1524},
    {34, Esencia_Tab, 9, 1623},
    {35, Silent_Circles_Tab, 10, 1524},
    {36, The_Yandere_Tab, 10, 1768},
    {37, Supersonic_Tab, 10, 1657},
    {38, Airborne_Robots_Tab, 10, 1775},
    {39, Space_Battle_Tab, 10, 2660},
    {40, Freedom_Dive_Tab, 11, 2751},
};

// A chart imported from a recording keeps what was tapped, and the plan
// that the generator writes for ours does not bind it.
inline bool is_recorded(int level) { return std::string(song_plan_for_level(level).form) == "recorded"; }

// Levels whose charts come with their figures; the other thirty are ours.
inline bool has_fixed_figures(int level) {
    for (int fixed : {1, 4, 7, 9, 14, 17, 18, 23, 24, 26})
        if (level == fixed) return true;
    return false;
}

}  // namespace zv::chart_test
