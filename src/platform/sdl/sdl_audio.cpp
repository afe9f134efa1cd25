/*
 * Plays music and effects through SDL_mixer and keeps a clock of how much music the device has
 * taken. Loaded files stay cached until the destructor, failures included. play() records names
 * and priorities, and the query methods check those records against the mixer's own state, since a
 * record can outlive its sound. The mixer's callback advances the clock on the audio thread, while
 * play(), seek() and resume() start a new epoch from the caller's thread; clock_mutex_ guards what
 * they share.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/headless/sim_audio.h"

namespace rt {

namespace {
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;  // the mixer's buffer: the output latency

// Gain is clamped before scaling, as SDL_mixer takes a negative volume as a query: 0.5 gives 64,
// and 1.7 gives the full 128.
int mixer_volume(double gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio() {
    voices_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
    set_master_gain(1);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
        frequency_ = frequency;
        frame_bytes_ = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    }
    // 1024 frames at 44100 Hz are about 23 ms; frequency_ is a double, so the division keeps its
    // fraction.
    latency_ = kBufferFrames / frequency_;
    // Registered last, because the callback may run at once on the audio thread and reads
    // frame_bytes_ and frequency_.
    Mix_SetPostMix(&SdlAudio::post_mix, this);
}

void SDLCALL SdlAudio::post_mix(void* self, Uint8*, int len) {
    auto& a = *static_cast<SdlAudio*>(self);
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    // The mixer holds the device lock here; these only read its flags.
    const bool music = Mix_PlayingMusic() && !Mix_PausedMusic();
    std::lock_guard lock(a.clock_mutex_);
    MusicPosition& c = a.clock_;
    // With 4-byte frames at 44100 Hz, a 4096-byte buffer is 1024 frames and adds about 0.0232 s.
    // Paused or halted music adds nothing.
    if (music) c.position += len / a.frame_bytes_ / a.frequency_;
    c.advancing = music;
    c.taken_at = now;
    ++c.callbacks;
}

// Moves the clock to `since` and clears its count; the changed epoch lets a reader tell positions
// before the move from those after it. Until the next callback, at() gives back `since` unchanged.
// No mixer call may be made while the mutex is held: the callback takes it with the device lock
// already held, so the opposite order could deadlock.
void SdlAudio::new_epoch(double since) {
    std::lock_guard lock(clock_mutex_);
    ++clock_.epoch;
    clock_.since = clock_.position = since;
    clock_.callbacks = 0;
    clock_.advancing = false;
}

MusicPosition SdlAudio::music_position() const {
    std::lock_guard lock(clock_mutex_);
    return clock_;
}

SdlAudio::~SdlAudio() {
    // The callback goes first, as it holds a pointer to this object. Sounds are halted before
    // their data is freed, and that happens while the mixer is still open.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [file, m] : music_)
        if (m) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudio::music_for(const SoundAsset& sound) {
    auto it = music_.find(sound.file);
    if (it == music_.end()) {
        Mix_Music* m = Mix_LoadMUS(sound.file.c_str());
        if (!m)
            std::fprintf(stderr, "zorvane: cannot load %s: %s\n", sound.file.c_str(),
                         Mix_GetError());
        it = music_.emplace(sound.file, m).first;
    }
    return it->second;
}

Mix_Chunk* SdlAudio::chunk_for(const SoundAsset& sound) {
    auto it = chunks_.find(sound.file);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV(sound.file.c_str());
        if (!c)
            std::fprintf(stderr, "zorvane: cannot load %s: %s\n", sound.file.c_str(),
                         Mix_GetError());
        it = chunks_.emplace(sound.file, c).first;
    }
    return it->second;
}

bool SdlAudio::music_is(const SoundAsset& sound) const {
    // Mix_PlayingMusic stays true while paused, as the game expects.
    return sound.music && music_name_ == sound.name && Mix_PlayingMusic();
}

bool SdlAudio::voice_is(int channel, const SoundAsset& sound) const {
    return voices_[channel].name == sound.name && Mix_Playing(channel);
}

void SdlAudio::play(const SoundAsset& sound, bool loop, int priority) {
    if (sound.music) {
        Mix_Music* m = music_for(sound);
        if (!m) return;
        // Halted first, so no callback counts the old music against the new.
        Mix_HaltMusic();
        // The new count starts before playback does, so the first buffer of the new music is
        // counted from 0.
        new_epoch(0);
        if (Mix_PlayMusic(m, loop ? -1 : 1) == 0) music_name_ = sound.name;
        Mix_VolumeMusic(mixer_volume(gain_));
        return;
    }
    Mix_Chunk* c = chunk_for(sound);
    if (!c) return;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the lowest-priority voice gives way, if it is not above ours.
        int lowest = -1;
        // With priorities 5, 2 and 2, the strict comparison picks channel 1: a sound of priority 2
        // takes it over, one of priority 1 is not played.
        for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
            if (lowest < 0 || voices_[ch].priority < voices_[lowest].priority) lowest = ch;
        if (lowest < 0 || voices_[lowest].priority > priority) return;
        Mix_HaltChannel(lowest);
        channel = Mix_PlayChannel(lowest, c, loop ? -1 : 0);
        if (channel < 0) return;
    }
    if (channel < static_cast<int>(voices_.size())) voices_[channel] = {sound.name, priority};
}

void SdlAudio::stop_all() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music_name_.clear();
    for (Voice& v : voices_) v = Voice{};
}

void SdlAudio::pause_all() {
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resume(const SoundAsset& sound) {
    if (sound.music) {
        if (music_is(sound) && Mix_PausedMusic()) {
            // The epoch restarts at the place already reached. music_position() has released the
            // mutex by the time new_epoch() locks it, and the epoch must change before the
            // callback counts again.
            new_epoch(music_position().position);
            Mix_ResumeMusic();
        }
        return;
    }
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
        if (voice_is(ch, sound)) Mix_Resume(ch);
}

bool SdlAudio::is_playing(const SoundAsset& sound) const {
    if (sound.music) return music_is(sound);
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
        if (voice_is(ch, sound)) return true;
    return false;
}

bool SdlAudio::is_paused(const SoundAsset& sound) const {
    if (sound.music) return music_is(sound) && Mix_PausedMusic();
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
        if (voice_is(ch, sound) && Mix_Paused(ch)) return true;
    return false;
}

void SdlAudio::set_master_gain(double gain) {
    gain_ = gain;
    Mix_VolumeMusic(mixer_volume(gain));
    Mix_MasterVolume(mixer_volume(gain));
}

void SdlAudio::seek(const SoundAsset& sound, double seconds) {
    // Only streamed music can move; an OGG stream seeks to the exact second.
    if (!music_is(sound)) return;
    // Paused meanwhile, so no callback mixes the old place into the new count.
    const bool paused = Mix_PausedMusic();
    if (!paused) Mix_PauseMusic();
    if (Mix_SetMusicPosition(std::max(0.0, seconds)) == 0) new_epoch(std::max(0.0, seconds));
    if (!paused) Mix_ResumeMusic();
}

std::vector<std::string> SdlAudio::playing_names() const {
    std::vector<std::string> names;
    if (!music_name_.empty() && Mix_PlayingMusic()) names.push_back(music_name_);
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch)
        if (!voices_[ch].name.empty() && Mix_Playing(ch) &&
            std::find(names.begin(), names.end(), voices_[ch].name) == names.end())
            names.push_back(voices_[ch].name);
    return names;
}

std::unique_ptr<Audio> make_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) == 0)
            return std::make_unique<SdlAudio>();
        std::fprintf(stderr, "zorvane: no sound device (%s); playing silent\n", Mix_GetError());
        // Undoes the two inits above; on success ~SdlAudio does this instead.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        std::fprintf(stderr, "zorvane: no sound device (%s); playing silent\n", SDL_GetError());
    }
    return std::make_unique<SimulatedAudio>();
}

}  // namespace rt
