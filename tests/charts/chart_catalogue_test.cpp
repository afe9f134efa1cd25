// All forty charts: format, entry counts, lane rules, length and beat grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace zv {
namespace {

using chart_test::read_chart;

using chart_test::has_fixed_figures;
using chart_test::kLevels;
using chart_test::Level;

// Goes both ways over the catalogue: each listed level must give its own function, and the values
// just below level 1 and just above level 40 must give a null function and 0 beat units, so a
// caller can tell that a level does not exist.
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
        // read_chart runs to the longer of the two arrays, so its entry count alone would not say
        // which array is short. Each last index is therefore checked by itself.
        EXPECT_EQ(c.raw.Alarm_.last_index(), static_cast<std::size_t>(l.entries));
        EXPECT_EQ(c.raw.Nota_.last_index(), static_cast<std::size_t>(l.entries));
        // Stops the test here on a wrong count, because the lines below take the first and last
        // entry and need a chart that is not empty.
        ASSERT_EQ(c.entries(), static_cast<std::size_t>(l.entries));
        // Entries are numbered from 1. read_chart skips index 0, so only these two lines notice a
        // text stored there.
        EXPECT_TRUE(c.raw.Alarm_.get(0).empty());
        EXPECT_TRUE(c.raw.Nota_.get(0).empty());
        EXPECT_GE(c.times[0], 0);
        // Times must rise strictly: two entries at the same time fail too.
        for (std::size_t i = 1; i < c.times.size(); ++i)
            ASSERT_GT(c.times[i], c.times[i - 1]) << "entry " << i + 1;
        // Lane 6 marks the closing entry, and the loop below keeps it out of all earlier ones.
        EXPECT_EQ(c.lanes.back(), 6);
        for (std::size_t i = 0; i + 1 < c.lanes.size(); ++i)
            ASSERT_TRUE(c.lanes[i] >= 1 && c.lanes[i] <= 5) << "entry " << i + 1;
    }
}

TEST(ChartCatalogue, OurChartsOutlastTheirMusicMinimum) {
    for (const Level& l : kLevels) {
        if (has_fixed_figures(l.level) || chart_test::is_recorded(l.level)) continue;
        const auto c = read_chart(l.fn);
        // 6000 units are 100 s at 60 units a second, measured to the closing marker and not to the
        // last note.
        EXPECT_GE(c.times.back(), 6000) << "level " << l.level;
    }
}

TEST(ChartCatalogue, NotesFallMostlyOnTheSongsGrid) {
    for (const Level& l : kLevels) {
        if (chart_test::is_recorded(l.level)) continue;  // taps fall where they were tapped
        SCOPED_TRACE("level " + std::to_string(l.level));
        const SongPlan plan = song_plan_for_level(l.level);
        ASSERT_EQ(plan.beat_units, chart_beat_units(l.level));
        // Must come before the remainder below, which would divide by zero.
        ASSERT_GT(plan.slot_units, 0);
        ASSERT_EQ(plan.beat_units % plan.slot_units, 0);
        const auto c = read_chart(l.fn);
        const auto on_grid = std::count_if(c.times.begin(), c.times.end() - 1,
                                           [&](int t) { return t % plan.slot_units == 0; });
        // At least 80 % in whole numbers: of 500 notes, 400 on the grid give 4000 >= 4000 and
        // pass, 399 give 3990 and fail.
        EXPECT_GE(on_grid * 10, static_cast<long>(c.times.size() - 1) * 8)
            << on_grid << " of " << c.times.size() - 1;
    }
}

TEST(ChartCatalogue, HarderChartsOfOursAreDenser) {
    // Mean notes per second, the thirty of ours: a higher rating is always
    // denser. (Medians follow each song's grid, which its tempo sets.)
    for (const Level& easier : kLevels)
        for (const Level& harder : kLevels) {
            if (has_fixed_figures(easier.level) || has_fixed_figures(harder.level)) continue;
            if (chart_test::is_recorded(easier.level) || chart_test::is_recorded(harder.level)) continue;
            // Charts of equal rating are not ordered here; the next test only asks that they
            // differ.
            if (easier.rating >= harder.rating) continue;
            EXPECT_LT(chart_test::mean_density(read_chart(easier.fn)),
                      chart_test::mean_density(read_chart(harder.fn)))
                << easier.level << " vs " << harder.level;
        }
}

TEST(ChartCatalogue, NoTwoChartsOfARatingShareAMeanDensity) {
    for (const Level& a : kLevels)
        for (const Level& b : kLevels) {
            // Keeps each pair once and drops a chart paired with itself. Charts with fixed figures
            // do take part here.
            if (a.rating != b.rating || a.level >= b.level) continue;
            if (chart_test::is_recorded(a.level) || chart_test::is_recorded(b.level)) continue;
            const double da = chart_test::mean_density(read_chart(a.fn));
            const double db = chart_test::mean_density(read_chart(b.fn));
            // The difference is relative to the sparser chart: 5.0 and 5.2 notes a second differ
            // by 0.04 and pass, 5.0 and 5.1 by 0.02 and fail.
            EXPECT_GE(std::abs(da - db) / std::min(da, db), 0.03)
                << "levels " << a.level << " and " << b.level << ": " << da << " and " << db;
        }
}

}  // namespace
}  // namespace zv
