#pragma once
// Sound through SDL_mixer: music assets stream as Mix_Music, effects are
// chunks on mixing channels. make_audio() falls back to simulated sound on the
// real clock when no device opens, so a level still ends when its music would.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/audio.h"

namespace rt {

// The music's position as the device has taken it, counted in the mixer's
// own callback: what the device will play next, so the heard position plus
// the output latency. Times are performance-counter seconds.
struct MusicPosition {
    std::uint64_t epoch = 0;  // changes when music starts, moves or resumes
    double since = 0;         // the position at that change
    long callbacks = 0;       // device callbacks since that change
    bool advancing = false;   // the device took music at its last callback
    double position = 0;      // seconds of music taken by the last callback
    double taken_at = 0;      // when that was
    // The position at `when`, between callbacks as the device plays on.
    double at(double when) const { return advancing ? position + (when - taken_at) : position; }
};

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

    MusicPosition music_position() const;
    // The device's latency: one mixer buffer, in seconds.
    double output_latency() const { return latency_; }

private:
    struct Voice {
        std::string name;  // empty: free
        int priority = 0;
    };
    Mix_Music* music_for(const SoundAsset& sound);
    Mix_Chunk* chunk_for(const SoundAsset& sound);
    bool music_is(const SoundAsset& sound) const;
    bool voice_is(int channel, const SoundAsset& sound) const;
    static void SDLCALL post_mix(void* self, Uint8* stream, int len);
    void new_epoch(double since);

    std::map<std::string, Mix_Music*> music_;  // by file; null when it failed to load
    std::map<std::string, Mix_Chunk*> chunks_;
    std::string music_name_;
    std::vector<Voice> voices_;  // one per mixing channel
    double gain_ = 1;

    mutable std::mutex clock_mutex_;  // shared with the mixer's callback
    MusicPosition clock_;
    double frame_bytes_ = 4, frequency_ = 44100, latency_ = 0;
};

// SdlAudio when the mixer opens a device, otherwise simulated audio.
std::unique_ptr<Audio> make_audio();

}  // namespace rt
