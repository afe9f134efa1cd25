// Song plans: the sections that a chart and its music share, and a density
// that follows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace zv {
namespace {

using chart_test::has_fixed_figures;
using chart_test::kLevels;
using chart_test::read_chart;

// The band's tempo, as the music tool plays a beat: folded into 67..200 bpm.
double band_bpm(int beat_units) {
    // Doubling or halving keeps the pulse and ends with 18 to 54 units a beat: 14 becomes 28, and
    // 100 becomes 50. The beat must be above 0, since 0 doubled stays 0 and the first loop would
    // not end; chart_beat_units gives 0 for levels outside the catalogue.
    double b = beat_units;
    while (b < 18) b *= 2;
    while (b > 54) b /= 2;
    // A minute has 3600 units, so 18 units give 200 bpm and 54 give about 67.
    return 3600.0 / b;
}

// The end of a section is exclusive, so a note on a border counts once, in the later section, and
// the closing marker is not counted. Needs a section longer than 0: 40 notes in 600 units give 4 a
// second.
double notes_per_second(const chart_test::ReadChart& c, const SongSection& s) {
    const auto n = std::count_if(c.times.begin(), c.times.end() - 1,
                                 [&](int t) { return t >= s.start && t < s.end; });
    return static_cast<double>(n) * 60.0 / (s.end - s.start);
}

TEST(SongPlans, SectionsFollowOneAnotherFromTheStartToTheClosingMarker) {
    for (const auto& l : kLevels) {
        SCOPED_TRACE("level " + std::to_string(l.level));
        const SongPlan plan = song_plan_for_level(l.level);
        const auto c = read_chart(l.fn);
        ASSERT_FALSE(plan.sections.empty());
        EXPECT_EQ(plan.sections.front().start, 0);
        // Equality rules out both a hole and an overlap between neighbours.
        for (std::size_t i = 1; i < plan.sections.size(); ++i)
            EXPECT_EQ(plan.sections[i].start, plan.sections[i - 1].end);
        // The plan may run past the closing marker but must not stop before it.
        EXPECT_GE(plan.sections.back().end, c.times.back());
        for (const SongSection& s : plan.sections) {
            EXPECT_LT(s.start, s.end);
            EXPECT_GT(s.intensity, 0);
            EXPECT_LE(s.intensity, 100);
        }
    }
    // Levels outside the catalogue get an empty plan, not an error.
    EXPECT_TRUE(song_plan_for_level(0).sections.empty());
    EXPECT_TRUE(song_plan_for_level(41).sections.empty());
}

TEST(SongPlans, OurSongsComeInFourFormsOrMore) {
    std::set<std::string> forms;
    for (const auto& l : kLevels)
        if (!has_fixed_figures(l.level) && !chart_test::is_recorded(l.level))
            forms.insert(song_plan_for_level(l.level).form);
    EXPECT_GE(forms.size(), 4u);
    // "given" must not appear among the thirty generated songs, where it would also count towards
    // the four forms.
    EXPECT_EQ(forms.count("given"), 0u);
}

TEST(SongPlans, EverySongOfAnAlbumHasItsOwnTempo) {
    std::map<int, std::map<long, int>> seen;  // album -> tempo in milli-bpm -> level
    for (const auto& l : kLevels) {
        // Rounding to whole thousandths gives a key that compares exactly. The folded tempo is
        // what counts, so beats of 15 and 30 units are both 120 bpm and clash.
        const long tempo = std::lround(band_bpm(chart_beat_units(l.level)) * 1000);
        // Eight levels to an album: 1 to 8 give 1, 9 to 16 give 2.
        const int album = (l.level + 7) / 8;
        // emplace leaves an existing entry as it is, so on a clash it->second is still the earlier
        // level for the message.
        const auto [it, fresh] = seen[album].emplace(tempo, l.level);
        EXPECT_TRUE(fresh) << "levels " << it->second << " and " << l.level << " at "
                           << tempo / 1000.0 << " bpm";
    }
}

TEST(SongPlans, OurChartsFollowTheirSectionsIntensities) {
    for (const auto& l : kLevels) {
        if (has_fixed_figures(l.level) || chart_test::is_recorded(l.level)) continue;
        SCOPED_TRACE("level " + std::to_string(l.level));
        const SongPlan plan = song_plan_for_level(l.level);
        const auto c = read_chart(l.fn);
        double loud = 0;  // the lightest chorus or drop
        bool any = false;
        for (const SongSection& s : plan.sections)
            if (s.kind == SectionKind::Chorus || s.kind == SectionKind::Drop) {
                const double d = notes_per_second(c, s);
                loud = any ? std::min(loud, d) : d;
                any = true;
            }
        // Without a chorus or drop, loud would stay 0 and the limits below would mean nothing.
        ASSERT_TRUE(any);
        for (const SongSection& s : plan.sections) {
            const double d = notes_per_second(c, s);
            // A break may have at most half the notes of the lightest loud section: with loud at 6
            // a second, up to 3.
            if (s.kind == SectionKind::Break) {
                EXPECT_LE(d, loud / 2) << "break from " << s.start;
            }
            if (s.kind == SectionKind::Verse || s.kind == SectionKind::Intro ||
                s.kind == SectionKind::Outro) {
                EXPECT_LT(d, loud) << "section from " << s.start;
            }
        }
    }
}

TEST(SongPlans, OurChartsDensityMovesOverTheSong) {
    // Coefficient of variation of the 10 s note counts.
    for (const auto& l : kLevels) {
        if (has_fixed_figures(l.level) || chart_test::is_recorded(l.level)) continue;
        // Only whole windows are counted, so a short remainder at the end does not pass for a
        // quiet stretch.
        const auto counts = chart_test::ten_second_counts(read_chart(l.fn));
        ASSERT_GE(counts.size(), 6u);
        const double mean =
            std::accumulate(counts.begin(), counts.end(), 0.0) / static_cast<double>(counts.size());
        double var = 0;
        for (int n : counts) var += (n - mean) * (n - mean);
        // The spread relative to the mean, so dense and sparse charts share one limit. Counts that
        // alternate between 40 and 60 have mean 50 and deviation 10, which gives 0.2 and just
        // passes.
        const double cv = std::sqrt(var / static_cast<double>(counts.size())) / mean;
        EXPECT_GE(cv, 0.2) << "level " << l.level;
    }
}

}  // namespace
}  // namespace zv
