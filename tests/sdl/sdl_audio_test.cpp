// The mixer backend on SDL's dummy audio device: which sounds count as playing
// or paused, voices giving way by priority, and the master gain's range.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A second of quiet 16-bit mono tone, enough to stay playing through a test.
void write_wav(const fs::path& path) {
    const std::uint32_t rate = 22050, samples = rate;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the 8 bytes up to and including itself: 36 of header and 44100 of
    // samples give 44136.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // Plain PCM, one channel: two bytes a frame, so 44100 bytes a second, at 16 bits a sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A ramp from 0 to 1960 every 50 samples, about a 441 Hz tone and far below the 16-bit limit
    // of 32767.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 40));
}

// Three assets share one file and differ by name and kind, because play states are asked for by
// asset, and music and effects take separate paths in the mixer.
class SdlMixer : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before make_audio, as SDL reads the driver's name when it opens audio.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("zorvane_mixer_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        write_wav(dir_ / "tone.wav");
        audio_ = rt::make_audio();
        sdl_ = dynamic_cast<rt::SdlAudio*>(audio_.get());
        ASSERT_NE(sdl_, nullptr) << "the dummy device should open";
        music_ = {"mus_test", (dir_ / "tone.wav").string(), 1.0, true, 0};
        effect_ = {"snd_test", (dir_ / "tone.wav").string(), 1.0, false, 1};
        other_ = {"snd_other", (dir_ / "tone.wav").string(), 1.0, false, 2};
    }
    void TearDown() override {
        // The audio goes before the files, since the mixer may still be reading one.
        audio_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::unique_ptr<rt::Audio> audio_;
    rt::SdlAudio* sdl_ = nullptr;
    rt::SoundAsset music_, effect_, other_;
};

TEST_F(SdlMixer, PausedSoundsStillCountAsPlayingUntilStopped) {
    // Run for music and for an effect; stop_all at the end leaves nothing sounding for the next
    // pass.
    for (const rt::SoundAsset* s : {&music_, &effect_}) {
        SCOPED_TRACE(s->name);
        audio_->play(*s, true, 0);
        EXPECT_TRUE(audio_->is_playing(*s));
        EXPECT_FALSE(audio_->is_paused(*s));
        audio_->pause_all();
        EXPECT_TRUE(audio_->is_playing(*s));
        EXPECT_TRUE(audio_->is_paused(*s));
        audio_->resume(*s);
        EXPECT_FALSE(audio_->is_paused(*s));
        audio_->stop_all();
        EXPECT_FALSE(audio_->is_playing(*s));
    }
    EXPECT_FALSE(audio_->is_playing(other_));
}

TEST_F(SdlMixer, ResumeWakesOnlyThatSound) {
    audio_->play(music_, true, 0);
    audio_->play(effect_, true, 0);
    audio_->pause_all();
    audio_->resume(effect_);
    EXPECT_TRUE(audio_->is_paused(music_));
    EXPECT_FALSE(audio_->is_paused(effect_));
}

TEST_F(SdlMixer, LowestPriorityVoiceGivesWayWhenEveryChannelIsBusy) {
    // An argument of -1 asks for the number of channels and changes nothing.
    const int channels = Mix_AllocateChannels(-1);
    // Fills every channel, the fourth at priority 1 and the others at 5, so exactly one voice is
    // weaker than the priority 2 tried below.
    for (int i = 0; i < channels; ++i) audio_->play(effect_, true, i == 3 ? 1 : 5);
    audio_->play(other_, false, 0);  // below every busy voice: not heard
    EXPECT_FALSE(audio_->is_playing(other_));
    audio_->play(other_, false, 2);  // takes the one priority-1 voice
    EXPECT_TRUE(audio_->is_playing(other_));
    EXPECT_TRUE(audio_->is_playing(effect_));
}

TEST_F(SdlMixer, MasterGainIsClampedForMusicAndEffects) {
    const struct {
        double gain;
        int volume;
    } cases[] = {{1, MIX_MAX_VOLUME}, {0.5, 64}, {0, 0}, {-0.5, 0}, {2, MIX_MAX_VOLUME}};
    for (const auto& c : cases) {
        audio_->set_master_gain(c.gain);
        // Passing -1 reads a volume without setting it. The full value is 128, so 0.5 gives 64,
        // and gains beyond either end stop at 0 and 128.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.volume) << c.gain;
        EXPECT_EQ(Mix_MasterVolume(-1), c.volume) << c.gain;
    }
}

}  // namespace
