#pragma once
// Everything a headless run needs, wired together: the tests' and the
// simulator's stand-in for a device.
#include <memory>
#include <string>

#include "platform/headless/headless_services.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/sim_audio.h"
#include "runtime/assets.h"
#include "runtime/game.h"
#include "runtime/ini.h"

namespace rt {

struct HeadlessPlatform {
    // Throws std::runtime_error naming the file when an asset is missing.
    // `draw_with` replaces the recording renderer (the simulator's real-GL
    // mode); `play_with` and `serve_with` the simulated sound and services
    // (the simulator's real-time mode, on a device).
    HeadlessPlatform(const std::string& asset_dir, const std::string& save_dir,
                     Renderer* draw_with = nullptr, Audio* play_with = nullptr,
                     Services* serve_with = nullptr);

    AssetStore assets;
    RecordingRenderer renderer;
    SimulatedAudio audio;
    HeadlessServices services;
    IniStore ini;
    std::unique_ptr<Game> game;

    // One step at the screen's own rate (or the given duration).
    void step(int n = 1);
    void step_dt(double dt);
};

}  // namespace rt
