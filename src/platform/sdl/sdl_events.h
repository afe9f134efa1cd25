#pragma once
// Turns SDL's events into the game's input, once per step.
#include <SDL.h>

#include <bitset>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/types.h"

namespace rt {

class Game;

// The game's key code for an SDL key; -1 for keys the game does not know.
int game_key_code(SDL_Keycode sym);

class EventPump {
public:
    EventPump(SdlWindow& window, SdlRenderer& renderer, SdlServices& services)
        : window_(window), renderer_(renderer), services_(services) {}

    // Feeds every waiting event to the game; false once the window is closed.
    bool pump(Game& game);
    void handle(const SDL_Event& e, Game& game);
    bool quit_requested() const { return quit_; }

private:
    void key(const SDL_Event& e, Game& game);

    SdlWindow& window_;
    SdlRenderer& renderer_;
    SdlServices& services_;
    std::bitset<key::Max> game_keys_down_;  // what the game has seen pressed
    bool quit_ = false;
};

}  // namespace rt
