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

inline double median_of(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace zv::chart_test
