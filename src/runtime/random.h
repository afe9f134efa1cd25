#pragma once
#include <cstdint>
#include <initializer_list>
#include <random>

namespace rt {

class Random {
public:
    void seed(std::uint64_t s) { eng_.seed(s); }
    // A fresh seed from the clock, unless a fixed seed was set (tests, simulator).
    void randomize();
    void fix_seed(std::uint64_t s) { fixed_ = true, fixed_seed_ = s, seed(s); }

    // Uniform in [lo, hi).
    double range(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(eng_);
    }
    // Uniform whole number in [lo, hi].
    long irange(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(eng_); }
    // One of the given values, each equally likely.
    template <class T>
    T choose(std::initializer_list<T> values) {
        auto i = irange(0, static_cast<long>(values.size()) - 1);
        return *(values.begin() + i);
    }

private:
    std::mt19937_64 eng_{1};
    bool fixed_ = false;
    std::uint64_t fixed_seed_ = 0;
};

}  // namespace rt
