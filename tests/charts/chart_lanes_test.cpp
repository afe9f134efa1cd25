// Lanes as a player meets them on five lanes: no lane fired twice faster
// than a finger can, no long stretch on one finger, no lane crowding a stretch
// of the chart, and figures that a charter would write.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace zv {
namespace {

using chart_test::kLevels;
using chart_test::read_chart;

std::vector<int> note_lanes(const chart_test::ReadChart& c) {
    return {c.lanes.begin(), c.lanes.end() - 1};
}

TEST(ChartLanes, NoLaneTwiceInARowFasterThanItCanBeFired) {
    for (const auto& l : kLevels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const auto c = read_chart(l.fn);
        for (std::size_t i = 1; i + 1 < c.times.size(); ++i)
            if (c.times[i] - c.times[i - 1] < 5) {
                EXPECT_NE(c.lanes[i], c.lanes[i - 1]) << "entries " << i << " and " << i + 1;
            }
    }
}

TEST(ChartLanes, NoRunOnOneLaneOverEightNotesOrTwoSeconds) {
    for (const auto& l : kLevels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const auto c = read_chart(l.fn);
        const auto lanes = note_lanes(c);
        std::size_t start = 0;
        for (std::size_t i = 1; i <= lanes.size(); ++i) {
            if (i < lanes.size() && lanes[i] == lanes[start]) continue;
            EXPECT_LE(i - start, 8u) << "run from entry " << start + 1;
            EXPECT_LE(c.times[i - 1] - c.times[start], 120) << "run from entry " << start + 1;
            start = i;
        }
    }
}

TEST(ChartLanes, NoLaneTakesOverFortyPercentOfAnyTenthOfTheNotes) {
    for (const auto& l : kLevels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const auto lanes = note_lanes(read_chart(l.fn));
        const std::size_t w = (lanes.size() + 5) / 10;  // a tenth, rounded
        std::array<int, 7> in{};
        int worst = 0;
        std::size_t worst_at = 0;
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            ++in[static_cast<std::size_t>(lanes[i])];
            if (i >= w) --in[static_cast<std::size_t>(lanes[i - w])];
            if (i + 1 >= w) {
                const int top = *std::max_element(in.begin(), in.end());
                if (top > worst) worst = top, worst_at = i + 1 - w;
            }
        }
        EXPECT_LE(worst * 10, static_cast<int>(w) * 4)
            << worst << " of " << w << " notes from entry " << worst_at + 1;
    }
}

TEST(ChartLanes, EveryLaneIsUsedThroughToTheEnd) {
    // The last tenth of the notes still spreads over all five lanes.
    for (const auto& l : kLevels) {
        const auto lanes = note_lanes(read_chart(l.fn));
        std::array<int, 6> in{};
        for (std::size_t i = lanes.size() - lanes.size() / 10; i < lanes.size(); ++i)
            ++in[static_cast<std::size_t>(lanes[i])];
        for (int lane = 1; lane <= 5; ++lane) EXPECT_GT(in[lane], 0) << "level " << l.level;
    }
}

TEST(ChartLanes, ChartsWriteStairsTrillsAndJumps) {
    // Per thousand notes: three steps one way (stairs), ABAB (trills) and
    // leaps of three lanes or more. A shuffle of lanes makes few stairs and
    // trills; a chart that fills lanes in turn makes no jumps.
    for (const auto& l : kLevels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const auto lanes = note_lanes(read_chart(l.fn));
        int stairs = 0, trills = 0, jumps = 0;
        for (std::size_t i = 3; i < lanes.size(); ++i) {
            const int a = lanes[i - 3], b = lanes[i - 2], c = lanes[i - 1], d = lanes[i];
            if (std::abs(b - a) == 1 && c - b == b - a && d - c == b - a) ++stairs;
            if (a == c && b == d && a != b) ++trills;
        }
        for (std::size_t i = 1; i < lanes.size(); ++i)
            if (std::abs(lanes[i] - lanes[i - 1]) >= 3) ++jumps;
        const double per = 1000.0 / static_cast<double>(lanes.size());
        EXPECT_GE(stairs * per, 25) << stairs;
        EXPECT_GE(trills * per, 25) << trills;
        EXPECT_GE(jumps * per, 10) << jumps;
    }
}

}  // namespace
}  // namespace zv
