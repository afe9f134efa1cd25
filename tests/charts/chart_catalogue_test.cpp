// All forty charts: format, entry counts, lane rules, length and beat grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace zv {
namespace {

using chart_test::read_chart;

struct Level {
    int level;
    ChartFn fn;
    int rating;
    int entries;
};

const Level kLevels[] = {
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

// Levels whose charts come with their figures; the other thirty are ours.
bool has_fixed_figures(int level) {
    for (int fixed : {1, 4, 7, 9, 14, 17, 18, 23, 24, 26})
        if (level == fixed) return true;
    return false;
}

TEST(ChartCatalogue, LookupByLevelGivesEachLevelsFunction) {
    for (const Level& l : kLevels) EXPECT_EQ(chart_function_for_level(l.level), l.fn) << l.level;
    for (int outside : {-1, 0, 41}) {
        EXPECT_EQ(chart_function_for_level(outside), nullptr) << outside;
        EXPECT_EQ(chart_beat_units(outside), 0) << outside;
    }
}

TEST(ChartCatalogue, EveryChartKeepsTheFormatAndItsEntryCount) {
    for (const Level& l : kLevels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const auto c = read_chart(l.fn);
        EXPECT_TRUE(c.well_formed);
        EXPECT_EQ(c.raw.Alarm_.last_index(), static_cast<std::size_t>(l.entries));
        EXPECT_EQ(c.raw.Nota_.last_index(), static_cast<std::size_t>(l.entries));
        ASSERT_EQ(c.entries(), static_cast<std::size_t>(l.entries));
        EXPECT_TRUE(c.raw.Alarm_.get(0).empty());
        EXPECT_TRUE(c.raw.Nota_.get(0).empty());
        EXPECT_GE(c.times[0], 0);
        for (std::size_t i = 1; i < c.times.size(); ++i)
            ASSERT_GT(c.times[i], c.times[i - 1]) << "entry " << i + 1;
        EXPECT_EQ(c.lanes.back(), 6);
        for (std::size_t i = 0; i + 1 < c.lanes.size(); ++i)
            ASSERT_TRUE(c.lanes[i] >= 1 && c.lanes[i] <= 5) << "entry " << i + 1;
    }
}

TEST(ChartCatalogue, NoLaneTwiceInARowFasterThanItCanBeFired) {
    for (const Level& l : kLevels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const auto c = read_chart(l.fn);
        // Albums 1 and 2 came with the looser rule (1 or 2 units apart); all
        // the rest keep notes under 5 units apart on different lanes.
        const bool loose = has_fixed_figures(l.level) && l.level <= 16;
        const int closer_than = loose ? 3 : 5;
        for (std::size_t i = 1; i + 1 < c.times.size(); ++i) {
            if (c.times[i] - c.times[i - 1] < closer_than) {
                EXPECT_NE(c.lanes[i], c.lanes[i - 1]) << "entries " << i << " and " << i + 1;
            }
        }
    }
}

TEST(ChartCatalogue, OurChartsOutlastTheirMusicMinimum) {
    for (const Level& l : kLevels) {
        if (has_fixed_figures(l.level)) continue;
        const auto c = read_chart(l.fn);
        EXPECT_GE(c.times.back(), 6000) << "level " << l.level;
    }
}

TEST(ChartCatalogue, NotesFallMostlyOnTheSongsBeatGrid) {
    for (const Level& l : kLevels) {
        const int beat = chart_beat_units(l.level);
        ASSERT_GT(beat, 0) << "level " << l.level;
        const int step = beat % 4 == 0 ? beat / 4 : beat / 2;  // sixteenths where whole
        const auto c = read_chart(l.fn);
        const auto on_grid =
            std::count_if(c.times.begin(), c.times.end() - 1, [&](int t) { return t % step == 0; });
        EXPECT_GE(on_grid * 10, static_cast<long>(c.times.size() - 1) * 8)
            << "level " << l.level << ": " << on_grid << " of " << c.times.size() - 1;
    }
}

TEST(ChartCatalogue, OurChartsGrowDenserWithDifficulty) {
    // Between any two of the thirty, the harder one never has the longer
    // median or mean gap between notes.
    struct Density {
        int level;
        int rating;
        double median;
        double mean;
    };
    std::vector<Density> ours;
    for (const Level& l : kLevels) {
        if (has_fixed_figures(l.level)) continue;
        const auto gaps = read_chart(l.fn).note_gaps();
        const double sum = std::accumulate(gaps.begin(), gaps.end(), 0.0);
        ours.push_back({l.level, l.rating, chart_test::median_of(gaps), sum / gaps.size()});
    }
    for (const Density& easier : ours)
        for (const Density& harder : ours) {
            if (easier.rating >= harder.rating) continue;
            EXPECT_GE(easier.median, harder.median) << easier.level << " vs " << harder.level;
            EXPECT_GE(easier.mean, harder.mean) << easier.level << " vs " << harder.level;
        }
}

}  // namespace
}  // namespace zv
