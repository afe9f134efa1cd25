#pragma once
// What every generated chart file shares: its entries held as plain numbers,
// written into the chart arrays as the texts the chart player compares.
#include <cstddef>
#include <span>
#include <string>

#include "level/chart.h"

namespace zv {

struct ChartEntry {
    int time;  // time units
    int lane;  // 1..5, or 6 for the closing marker
};

// 192 -> "192.000000": the one number form the chart player recognises.
inline std::string chart_number_text(int value) { return std::to_string(value) + ".000000"; }

// Entry k of the list goes to index k + 1: chart arrays count from 1.
inline void fill_chart(Chart& c, std::span<const ChartEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        c.Alarm_[i + 1] = chart_number_text(entries[i].time);
        c.Nota_[i + 1] = chart_number_text(entries[i].lane);
    }
}

}  // namespace zv
