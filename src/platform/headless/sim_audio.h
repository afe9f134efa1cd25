#pragma once
// Audio in virtual time: a sound plays for its asset's real duration as
// update() advances the clock; loops never end; a pause freezes a voice.
// Also the fallback when no audio device opens, then fed by the real clock.
#include <string>
#include <vector>

#include "runtime/audio.h"

namespace rt {

class SimulatedAudio final : public Audio {
public:
    void play(const SoundAsset& sound, bool loop, int priority) override;
    void stop_all() override { voices_.clear(); }
    void pause_all() override;
    void resume(const SoundAsset& sound) override;
    bool is_playing(const SoundAsset& sound) const override;
    bool is_paused(const SoundAsset& sound) const override;
    void set_master_gain(double gain) override { gain_ = gain; }
    double master_gain() const override { return gain_; }
    void seek(const SoundAsset& sound, double seconds) override;
    void update(double dt) override;
    std::vector<std::string> playing_names() const override;

    struct Voice {
        const SoundAsset* sound;
        double position;
        bool loop, paused;
        int priority;
    };
    const std::vector<Voice>& voices() const { return voices_; }
    // Every play() call, in order, for tests that count starts.
    const std::vector<std::string>& started() const { return started_; }

private:
    std::vector<Voice> voices_;
    std::vector<std::string> started_;
    double gain_ = 1;
};

}  // namespace rt
