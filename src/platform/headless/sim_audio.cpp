/*
 * Keeps a list of voices and advances them by the time passed to update(), without making a sound.
 * Voices are matched by the asset's address, so assets must stay in place while a voice uses them.
 */
#include "platform/headless/sim_audio.h"

#include <algorithm>
#include <cmath>

namespace rt {

void SimulatedAudio::play(const SoundAsset& sound, bool loop, int priority) {
    // Playing a sound again adds a second voice and leaves the first running.
    voices_.push_back({&sound, 0.0, loop, false, priority});
    started_.push_back(sound.name);
}

void SimulatedAudio::pause_all() {
    for (auto& v : voices_) v.paused = true;
}

void SimulatedAudio::resume(const SoundAsset& sound) {
    for (auto& v : voices_)
        if (v.sound == &sound) v.paused = false;
}

// A paused voice still counts as playing, so a paused song is not taken for a finished one.
bool SimulatedAudio::is_playing(const SoundAsset& sound) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.sound == &sound; });
}

bool SimulatedAudio::is_paused(const SoundAsset& sound) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.sound == &sound && v.paused; });
}

void SimulatedAudio::seek(const SoundAsset& sound, double seconds) {
    for (auto& v : voices_)
        if (v.sound == &sound) v.position = std::max(0.0, seconds);
}

void SimulatedAudio::update(double dt) {
    for (auto& v : voices_)
        if (!v.paused) v.position += dt;
    std::erase_if(voices_, [](Voice& v) {
        const double d = v.sound->duration;
        if (v.position < d) return false;
        if (v.loop && d > 0) {
            // A 10-second loop at 10.5 goes on from 0.5; the remainder also copes with a dt
            // spanning several rounds. A loop of zero length is dropped, as it has no remainder.
            v.position = std::fmod(v.position, d);
            return false;
        }
        return true;
    });
}

std::vector<std::string> SimulatedAudio::playing_names() const {
    std::vector<std::string> out;
    for (const auto& v : voices_)
        if (std::find(out.begin(), out.end(), v.sound->name) == out.end())
            out.push_back(v.sound->name);
    return out;
}

}  // namespace rt
