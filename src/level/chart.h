#pragma once
// A level's chart: two text arrays indexed from 1 (index 0 unused), as the
// chart functions fill them and the chart player reads them.
#include <cstddef>
#include <string>
#include <vector>

namespace zv {

class ChartArray {
public:
    // Assignment grows the array, so chart functions may fill in any order.
    std::string& operator[](std::size_t i) {
        if (i >= v_.size()) v_.resize(i + 1);
        return v_[i];
    }
    // Reading past the end yields an empty text rather than growing.
    const std::string& get(std::size_t i) const {
        static const std::string empty;
        return i < v_.size() ? v_[i] : empty;
    }
    // Highest index assigned so far (0 when empty).
    std::size_t last_index() const { return v_.empty() ? 0 : v_.size() - 1; }
    void clear() { v_.clear(); }

private:
    std::vector<std::string> v_;
};

struct Chart {
    ChartArray Alarm_;
    ChartArray Nota_;
};

}  // namespace zv
