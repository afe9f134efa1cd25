#pragma once
// What an audio backend provides. Sounds are addressed by their asset: the
// game asks whether "that sound" plays, not one particular voice of it.
#include <string>
#include <vector>

#include "runtime/assets.h"

namespace rt {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void play(const SoundAsset& sound, bool loop, int priority) = 0;
    virtual void stop_all() = 0;
    virtual void pause_all() = 0;
    virtual void resume(const SoundAsset& sound) = 0;
    // A paused sound still counts as playing until it ends or is stopped.
    virtual bool is_playing(const SoundAsset& sound) const = 0;
    virtual bool is_paused(const SoundAsset& sound) const = 0;
    // Applies to music and effects alike; values below 0 are silence.
    virtual void set_master_gain(double gain) = 0;
    virtual double master_gain() const = 0;
    // Moves the play position of every voice of a playing sound.
    virtual void seek(const SoundAsset& sound, double seconds) = 0;
    // Called once per step with the step's duration; real devices ignore it.
    virtual void update(double dt) { (void)dt; }
    virtual std::vector<std::string> playing_names() const = 0;
};

}  // namespace rt
