/*
 * Loads the assets, then builds the game on the headless parts or the caller's replacements, which
 * the caller still owns.
 */
#include "platform/headless/headless_platform.h"

#include <stdexcept>

namespace rt {

HeadlessPlatform::HeadlessPlatform(const std::string& asset_dir, const std::string& save_dir,
                                   Renderer* draw_with, Audio* play_with, Services* serve_with)
    : ini(save_dir) {
    std::string error;
    if (!assets.load(asset_dir, error)) throw std::runtime_error(error);
    game = std::make_unique<Game>(draw_with ? *draw_with : renderer, play_with ? *play_with : audio,
                                  serve_with ? *serve_with : services, assets, ini);
}

void HeadlessPlatform::step(int n) {
    // The rate is read again for each step, since a step may change it; at 60 it gives 1/60
    // second.
    for (int i = 0; i < n && !game->ended(); ++i) game->step(1.0 / game->rate());
}

void HeadlessPlatform::step_dt(double dt) { game->step(dt); }

}  // namespace rt
