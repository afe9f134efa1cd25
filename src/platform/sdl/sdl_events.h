#pragma once
// Turns SDL's events into the game's input. The real loop queues them with
// the time they were stamped and hands each step the ones that came before it.
#include <SDL.h>

#include <bitset>
#include <deque>
#include <functional>

#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/threaded_renderer.h"
#include "runtime/types.h"

namespace rt {

class Game;

// The game's key code for an SDL key; -1 for keys the game does not know.
int game_key_code(SDL_Keycode sym);

class EventPump {
public:
    EventPump(SdlWindow& window, ThreadedRenderer& renderer, SdlServices& services)
        : window_(window), renderer_(renderer), services_(services) {}

    // Feeds every waiting event to the game; false once the window is closed.
    bool pump(Game& game);
    // Takes every waiting event into the queue; `seconds_of` turns an event's
    // stamp into the loop's seconds, never later than `now`.
    void collect(const std::function<double(Uint32)>& seconds_of, double now);
    // Feeds the game the queued events stamped at or before `until`.
    void deliver(double until, Game& game);
    std::size_t queued() const { return queue_.size(); }
    void handle(const SDL_Event& e, Game& game);
    bool quit_requested() const { return quit_; }

private:
    void key(const SDL_Event& e, Game& game);

    SdlWindow& window_;
    ThreadedRenderer& renderer_;
    SdlServices& services_;
    std::bitset<key::Max> game_keys_down_;  // what the game has seen pressed
    bool quit_ = false;
    struct Stamped {
        double at;
        SDL_Event event;
    };
    std::deque<Stamped> queue_;
};

}  // namespace rt
