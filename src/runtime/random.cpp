/*
 * Restarts the generator: a fixed seed repeats its sequence, otherwise the clock's tick count
 * seeds it.
 */
#include "runtime/random.h"

#include <chrono>

namespace rt {

void Random::randomize() {
    if (fixed_) {
        seed(fixed_seed_);
        return;
    }
    seed(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

}  // namespace rt
