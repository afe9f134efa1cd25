#pragma once
// Sound through SDL_mixer: music assets stream as Mix_Music, effects are
// chunks on mixing channels. make_audio() falls back to simulated sound on the
// real clock when no device opens, so a level still ends when its music would.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio.h"

namespace rt {

class SdlAudio final : public Audio {
public:
    SdlAudio();  // the mixer must be open
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void play(const SoundAsset& sound, bool loop, int priority) override;
    void stop_all() override;
    void pause_all() override;
    void resume(const SoundAsset& sound) override;
    bool is_playing(const SoundAsset& sound) const override;
    bool is_paused(const SoundAsset& sound) const override;
    void set_master_gain(double gain) override;
    double master_gain() const override { return gain_; }
    void seek(const SoundAsset& sound, double seconds) override;
    std::vector<std::string> playing_names() const override;

private:
    struct Voice {
        std::string name;  // empty: free
        int priority = 0;
    };
    Mix_Music* music_for(const SoundAsset& sound);
    Mix_Chunk* chunk_for(const SoundAsset& sound);
    bool music_is(const SoundAsset& sound) const;
    bool voice_is(int channel, const SoundAsset& sound) const;

    std::map<std::string, Mix_Music*> music_;  // by file; null when it failed to load
    std::map<std::string, Mix_Chunk*> chunks_;
    std::string music_name_;
    std::vector<Voice> voices_;  // one per mixing channel
    double gain_ = 1;
};

// SdlAudio when the mixer opens a device, otherwise simulated audio.
std::unique_ptr<Audio> make_audio();

}  // namespace rt
