// The ten charts that ship with fixed figures: every figure is recomputed
// from the compiled chart functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace zv {
namespace {

using chart_test::median_of;
using chart_test::read_chart;

// Times and gaps are in chart units, 60 to the second. The last of the entries is the closing
// marker, so a row with N entries has N - 1 notes and N - 2 gaps between notes, and the gap before
// the marker counts in none of the gap figures.
struct FigureRow {
    const char* name;
    ChartFn fn;
    int entries;
    int first;
    int last_note;
    int closing;
    // Lane 1 is at index 0 and lane 5 at index 4.
    std::array<int, 5> per_lane;
    int gap_min;
    // A double, because an even number of gaps takes the mean of the two middle ones, which can
    // end in a half.
    double gap_median;
    int gap_max;
    const char* span;  // seconds, one decimal
    // Gaps of exactly one unit, so this is 0 in every row whose gap_min is above 1.
    int one_unit_gaps;
};

// The lane counts of a row add up to its entries less one. Rise_Up_Tab has 60 + 115 + 143 + 100 +
// 71 = 489 notes and 490 entries, so a change to one figure usually needs a change to another.
const FigureRow kRows[] = {
    {"Rise_Up_Tab",
     Rise_Up_Tab,
     490,
     192,
     9755,
     10015,
     {60, 115, 143, 100, 71},
     5,
     19,
     101,
     "159.4",
     0},
    {"Digital_Descent_Tab",
     Digital_Descent_Tab,
     752,
     7,
     15670,
     16131,
     {100, 179, 198, 171, 103},
     1,
     14,
     494,
     "261.1",
     2},
    {"Reanimation_Tab",
     Reanimation_Tab,
     681,
     150,
     9043,
     9159,
     {77, 142, 180, 143, 138},
     2,
     10,
     98,
     "148.2",
     0},
    {"Spagheti_On_The_Side_Tab",
     Spagheti_On_The_Side_Tab,
     791,
     101,
     9823,
     9986,
     {84, 181, 243, 157, 125},
     1,
     10,
     99,
     "162.0",
     8},
    {"Ultrasonic_Tab",
     Ultrasonic_Tab,
     876,
     7,
     10434,
     10594,
     {150, 124, 207, 211, 183},
     3,
     12,
     48,
     "173.8",
     0},
    {"Zodiac_Tab",
     Zodiac_Tab,
     984,
     301,
     14110,
     14244,
     {80, 201, 277, 268, 157},
     2,
     11,
     180,
     "230.2",
     0},
    {"Forzaken_Neon_Tab",
     Forzaken_Neon_Tab,
     991,
     255,
     8901,
     9239,
     {145, 272, 238, 175, 160},
     1,
     7,
     239,
     "144.1",
     6},
    {"Subsonic_Tab",
     Subsonic_Tab,
     1112,
     7,
     10534,
     10640,
     {98, 246, 318, 239, 210},
     1,
     9,
     29,
     "175.5",
     10},
    {"Artificial_Ascent_Tab",
     Artificial_Ascent_Tab,
     1173,
     13,
     14846,
     14939,
     {212, 297, 290, 206, 167},
     1,
     9,
     162,
     "247.2",
     5},
    {"Eighto_Tab",
     Eighto_Tab,
     1281,
     15,
     14254,
     14351,
     {115, 350, 363, 247, 205},
     1,
     8,
     91,
     "237.3",
     8},
};

TEST(FixedChartFigures, EveryTableFigureMatches) {
    for (const FigureRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const auto c = read_chart(row.fn);
        ASSERT_TRUE(c.well_formed);
        // The indexes n - 2 and n - 1 below rely on this count, so a mismatch ends the test before
        // they are used.
        ASSERT_EQ(c.entries(), static_cast<std::size_t>(row.entries));
        const int n = row.entries;
        EXPECT_EQ(c.times[0], row.first);
        EXPECT_EQ(c.times[n - 2], row.last_note);
        EXPECT_EQ(c.times[n - 1], row.closing);
        std::array<int, 5> per_lane{};
        for (int i = 0; i + 1 < n; ++i)
            if (c.lanes[i] >= 1 && c.lanes[i] <= 5) ++per_lane[c.lanes[i] - 1];
        EXPECT_EQ(per_lane, row.per_lane);
        const auto gaps = c.note_gaps();
        // 490 entries make 489 notes and 488 gaps. The check also guards the minimum and maximum
        // below, which are read through iterators and need at least one gap.
        ASSERT_EQ(gaps.size(), static_cast<std::size_t>(n - 2));
        EXPECT_EQ(*std::min_element(gaps.begin(), gaps.end()), row.gap_min);
        EXPECT_DOUBLE_EQ(median_of(gaps), row.gap_median);
        EXPECT_EQ(*std::max_element(gaps.begin(), gaps.end()), row.gap_max);
        EXPECT_EQ(std::count(gaps.begin(), gaps.end(), 1), row.one_unit_gaps);
        // Whole tenths of a second, halves rounded up (Subsonic's 175.45 s is "175.5").
        const int tenths = (c.times[n - 2] - c.times[0] + 3) / 6;
        // A tenth of a second is 6 units. Rise_Up_Tab runs from 192 to 9755: 9563 + 3 over 6 gives
        // 1594 tenths, split into "159" and "4". Building the text from whole numbers keeps
        // floating-point rounding out of the comparison.
        EXPECT_EQ(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10), row.span);
    }
}

// The index counts from 1 like the chart's arrays. Time and lane stay texts, so a change of number
// format fails even where the value is the same.
struct StatedEntry {
    const char* name;
    ChartFn fn;
    int index;
    const char* time;
    const char* lane;
};

TEST(FixedChartFigures, StatedEntriesHoldTheirExactTexts) {
    const StatedEntry entries[] = {
        {"Rise_Up_Tab", Rise_Up_Tab, 1, "192.000000", "3.000000"},
        {"Rise_Up_Tab", Rise_Up_Tab, 2, "210.000000", "4.000000"},
        {"Rise_Up_Tab", Rise_Up_Tab, 3, "228.000000", "3.000000"},
        {"Rise_Up_Tab", Rise_Up_Tab, 489, "9755.000000", "2.000000"},
        {"Rise_Up_Tab", Rise_Up_Tab, 490, "10015.000000", "6.000000"},
        {"Zodiac_Tab", Zodiac_Tab, 1, "301.000000", "3.000000"},
        {"Zodiac_Tab", Zodiac_Tab, 2, "313.000000", "3.000000"},
        {"Zodiac_Tab", Zodiac_Tab, 3, "322.000000", "3.000000"},
        {"Zodiac_Tab", Zodiac_Tab, 983, "14110.000000", "4.000000"},
        {"Zodiac_Tab", Zodiac_Tab, 984, "14244.000000", "6.000000"},
    };
    for (const StatedEntry& e : entries) {
        SCOPED_TRACE(std::string(e.name) + " entry " + std::to_string(e.index));
        // Fills a plain Chart instead of calling read_chart, which would turn the texts into
        // numbers and lose the form under test.
        Chart c;
        e.fn(c);
        EXPECT_EQ(c.Alarm_.get(e.index), e.time);
        EXPECT_EQ(c.Nota_.get(e.index), e.lane);
    }
}

// Only for charts whose longest gap occurs once; a row for a chart with a tie would fail.
struct LongestGap {
    const char* name;
    ChartFn fn;
    int after_entry;  // the gap lies between this entry and the next
    int length;
};

TEST(FixedChartFigures, LongestGapLiesWhereStatedAndNoOtherMatchesIt) {
    const LongestGap rows[] = {
        {"Digital_Descent_Tab", Digital_Descent_Tab, 333, 494},
        {"Zodiac_Tab", Zodiac_Tab, 103, 180},
        {"Forzaken_Neon_Tab", Forzaken_Neon_Tab, 323, 239},
        {"Subsonic_Tab", Subsonic_Tab, 1, 29},
        {"Artificial_Ascent_Tab", Artificial_Ascent_Tab, 684, 162},
        {"Eighto_Tab", Eighto_Tab, 584, 91},
    };
    for (const LongestGap& row : rows) {
        SCOPED_TRACE(row.name);
        const auto gaps = read_chart(row.fn).note_gaps();
        // The gap after entry k is at index k - 1, so entry 333 of Digital_Descent_Tab leads to
        // gaps[332].
        const std::size_t at = row.after_entry - 1;
        ASSERT_LT(at, gaps.size());
        EXPECT_EQ(gaps[at], row.length);
        for (std::size_t i = 0; i < gaps.size(); ++i)
            if (i != at) {
                // Strictly less, so a second gap of the same length fails as well as a longer one.
                EXPECT_LT(gaps[i], row.length) << "gap after entry " << i + 1;
            }
    }
}

TEST(FixedChartFigures, DigitalDescentOpensSlowlyThenClosesUp) {
    const auto gaps = read_chart(Digital_Descent_Tab).note_gaps();
    // The four gaps between the first five notes. The minimum and maximum below hold all four
    // within 221 to 229 units, a little under four seconds each.
    const std::vector<int> opening(gaps.begin(), gaps.begin() + 4);
    EXPECT_EQ(*std::min_element(opening.begin(), opening.end()), 221);
    EXPECT_EQ(*std::max_element(opening.begin(), opening.end()), 229);
    // Starts after those four and leaves out index 332, the gap of 494 after entry 333 that the
    // test above pins down.
    for (std::size_t i = 4; i < gaps.size(); ++i)
        if (i != 332) {
            EXPECT_LE(gaps[i], 101) << "gap after entry " << i + 1;
        }
}

// The limit is inclusive: Rise_Up_Tab reaches exactly 101, while the other three peak at 98, 99
// and 48 in the figures table.
TEST(FixedChartFigures, OtherAlbumOneAndTwoChartsNeverWaitOver101) {
    for (ChartFn fn : {Rise_Up_Tab, Reanimation_Tab, Spagheti_On_The_Side_Tab, Ultrasonic_Tab}) {
        const auto gaps = read_chart(fn).note_gaps();
        EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), 101);
    }
}

}  // namespace
}  // namespace zv
