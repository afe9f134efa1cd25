#pragma once
// The audio the game talks to: a backend, with each sound started at most once
// per step. Two starts of one sound in the same step would play in phase and
// double its level, which clips.
#include <vector>

#include "runtime/audio.h"

namespace rt {

class StepAudio final : public Audio {
public:
    explicit StepAudio(Audio& backend) : backend_(backend) {}

    // A new step: every sound may start once again.
    void begin_step() { started_.clear(); }

    void play(const SoundAsset& sound, bool loop, int priority) override;
    void stop_all() override;
    void pause_all() override { backend_.pause_all(); }
    void resume(const SoundAsset& sound) override { backend_.resume(sound); }
    bool is_playing(const SoundAsset& sound) const override { return backend_.is_playing(sound); }
    bool is_paused(const SoundAsset& sound) const override { return backend_.is_paused(sound); }
    void set_master_gain(double gain) override { backend_.set_master_gain(gain); }
    double master_gain() const override { return backend_.master_gain(); }
    void seek(const SoundAsset& sound, double seconds) override { backend_.seek(sound, seconds); }
    void update(double dt) override { backend_.update(dt); }
    std::vector<std::string> playing_names() const override { return backend_.playing_names(); }

private:
    Audio& backend_;
    std::vector<const SoundAsset*> started_;  // this step's starts, still sounding
};

}  // namespace rt
