// Start-up on SDL: assets, save folder, the game's screens, then the real loop.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_setup.h"
#include "platform/sdl/real_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/assets.h"
#include "runtime/game.h"
#include "runtime/ini.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "zorvane: %s\n", message.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zorvane", message.c_str(), nullptr);
    return 1;
}

// An installed game keeps its assets beside the executable; a build keeps them
// in its asset folder.
std::string asset_folder() {
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return ZORVANE_ASSET_DIR;
}

std::string save_folder() {
    char* pref = SDL_GetPrefPath("Hollowfen", "Zorvane");
    if (!pref) return ".";
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

}  // namespace

int main(int, char**) {
    rt::AssetStore assets;
    std::string error;
    if (!assets.load(asset_folder(), error)) return fail(error);

    rt::SdlWindow window;
    if (!window.ok()) return fail(window.error());
    rt::SdlRenderer renderer(window);
    if (!renderer.ok()) return fail(renderer.error());
    renderer.preload(assets);
    auto audio = rt::make_audio();
    rt::SdlServices services(renderer, assets.font("Down_Hill"));
    rt::IniStore ini(save_folder());

    rt::Game game(renderer, *audio, services, assets, ini);
    zv::register_game(game);
    rt::EventPump events(window, renderer, services);
    game.start();
    rt::run_real_loop(game, window, events);
    return 0;
}
