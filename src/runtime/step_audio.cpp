#include "runtime/step_audio.h"

#include <algorithm>

namespace rt {

void StepAudio::play(const SoundAsset& sound, bool loop, int priority) {
    if (std::find(started_.begin(), started_.end(), &sound) != started_.end()) return;
    started_.push_back(&sound);
    backend_.play(sound, loop, priority);
}

void StepAudio::stop_all() {
    // What was stopped may start afresh within the same step.
    started_.clear();
    backend_.stop_all();
}

}  // namespace rt
