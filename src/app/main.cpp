// Start-up on SDL: assets, save folder, the game's screens, then the real loop.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_setup.h"
#include "platform/sdl/real_loop.h"
#include "platform/sdl/save_folder.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/threaded_renderer.h"
#include "runtime/asset_check.h"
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

void warn(const std::string& message) {
    std::fprintf(stderr, "zorvane: %s\n", message.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Zorvane", message.c_str(), nullptr);
}

}  // namespace

int main(int, char**) {
    rt::AssetStore assets;
    std::string error;
    if (!assets.load(asset_folder(), error) || !assets.verify(error)) return fail(error);

    // The save folder is ours alone while we run: a second game on it would
    // write its stale tables over this one's best scores.
    const std::string save_dir = rt::per_user_save_folder();
    rt::FolderLock lock;
    if (save_dir.empty()) {
        warn("No save folder is available: best scores and settings will not be kept.");
    } else if (const auto held = lock.lock(save_dir); held == rt::FolderLock::Result::Busy) {
        std::string shown = save_dir;
        while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
        return fail("The game is already running with the save folder " + shown +
                    "\n\nClose it before starting another.");
    } else if (held == rt::FolderLock::Result::Failed) {
        std::fprintf(stderr, "zorvane: %s\n", lock.error().c_str());
    }

    rt::SdlWindow window;
    if (!window.ok()) return fail(window.error());
    rt::SdlRenderer gl(window);
    if (!gl.ok()) return fail(gl.error());
    if (!rt::check_shaders(gl, assets, error)) return fail(error);
    // Uploaded while this thread still holds the context, before drawing moves to its own thread.
    gl.preload(assets);
    rt::ThreadedRenderer renderer(window, gl);
    auto audio = rt::make_audio();
    rt::SdlServices services(renderer, assets.font("Down_Hill"));
    rt::IniStore ini(save_dir);

    rt::Game game(renderer, *audio, services, assets, ini);
    zv::register_game(game);
    rt::EventPump events(window, renderer, services);
    game.start();
    rt::RealLoop loop(game, window, renderer, events, dynamic_cast<rt::SdlAudio*>(audio.get()));
    // The level keeps time with its song; the menus with the wall clock.
    loop.follow_music_when([&game] { return game.on_screen("Niveles"); });
    loop.run();
    return 0;
}
