/*
 * Turns SDL events into game input, dialog input, pauses and renderer resets. Two routes lead to
 * the same handler: pump() drains SDL and acts at once, while collect() queues events with a time
 * and deliver() later hands over those due by a given moment. pump() does not look at the queue,
 * so mixing the routes would let new events overtake queued ones. Key presses and pointer
 * positions are offered to the dialog first and reach the game only if it does not take them.
 */
#include "platform/sdl/sdl_events.h"

#include <algorithm>

#include "runtime/game.h"

namespace rt {

int game_key_code(SDL_Keycode sym) {
    // SDL's codes for letters are the lower-case characters, so SDLK_c gives 'A' + 2, which is
    // 'C', with or without Shift.
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's back button
            return key::Escape;
        case SDLK_BACKSPACE:
            return key::Backspace;
        case SDLK_SPACE:
            return key::Space;
        case SDLK_LALT:
        case SDLK_RALT:
            return key::Alt;
        default:
            return -1;
    }
}

bool EventPump::pump(Game& game) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, game);
    services_.deliver_replies(game);
    return !quit_;
}

void EventPump::collect(const std::function<double(Uint32)>& seconds_of, double now) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Kept in order: a stamp earlier than the one before it is taken as that one's.
        double at = std::min(seconds_of(e.common.timestamp), now);
        // If the last queued event is at 2.010 s, a new one stamped 2.008 also gets 2.010.
        // deliver() stops at the first event not yet due, so it relies on times that never go
        // down.
        if (!queue_.empty()) at = std::max(at, queue_.back().at);
        queue_.push_back({at, e});
    }
}

void EventPump::deliver(double until, Game& game) {
    while (!queue_.empty() && queue_.front().at <= until) {
        const SDL_Event e = queue_.front().event;
        queue_.pop_front();
        handle(e, game);
    }
    services_.deliver_replies(game);
}

void EventPump::key(const SDL_Event& e, Game& game) {
    const int code = game_key_code(e.key.keysym.sym);
    if (e.type == SDL_KEYUP) {
        // A key the game saw go down is released there even if a dialog opened meanwhile.
        if (code >= 0 && game_keys_down_[code]) {
            game_keys_down_[code] = false;
            game.input().key_up(code);
        }
        services_.dialog_event(e);
        return;
    }
    // The dialog is asked before repeats are dropped, so a held key can repeat there but not in
    // the game.
    if (services_.dialog_event(e) || e.key.repeat || code < 0) return;
    game_keys_down_[code] = true;
    game.input().key_down(code);
}

void EventPump::handle(const SDL_Event& e, Game& game) {
    Input& in = game.input();
    // In an 800 x 800 window the canvas is 360 wide and starts at x 220, so a click at x 100
    // becomes -240 and is still passed on.
    auto to_canvas = [&](double wx, double wy, double& cx, double& cy) {
        window_.letterbox().to_canvas(wx, wy, cx, cy);
    };
    double cx = 0, cy = 0;
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e, game);
            break;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            services_.dialog_event(e);
            break;
        case SDL_MOUSEMOTION:
            to_canvas(e.motion.x, e.motion.y, cx, cy);
            if (services_.dialog_pointer(e, cx, cy)) break;
            in.pointer_move(cx, cy);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive here too, as SDL's synthetic mouse: they drive the primary pointer.
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            const PointerButton b = e.button.button == SDL_BUTTON_LEFT ? PointerButton::Primary
                                                                       : PointerButton::Secondary;
            to_canvas(e.button.x, e.button.y, cx, cy);
            if (services_.dialog_pointer(e, cx, cy)) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                in.pointer_down(b, cx, cy);
            else
                in.pointer_up(b, cx, cy);
            break;
        }
        case SDL_FINGERDOWN: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_.handle(), &w, &h);
            // Finger positions run from 0 to 1 across the window, while the letterbox wants window
            // units: 0.5 in a window 400 wide is 200.
            to_canvas(e.tfinger.x * w, e.tfinger.y * h, cx, cy);
            if (services_.dialog_pointer(e, cx, cy)) break;
            in.finger_down(static_cast<long>(e.tfinger.fingerId), cx, cy);
            break;
        }
        case SDL_FINGERUP:
            // Sent even when the dialog took the press, so the input can hear of a finger it never
            // saw go down.
            in.finger_up(static_cast<long>(e.tfinger.fingerId));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) services_.set_os_paused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                services_.set_os_paused(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            services_.set_os_paused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            services_.set_os_paused(false);
            break;
        // Here only the contents of render targets are lost; a device reset, below, takes every
        // texture with it.
        case SDL_RENDER_TARGETS_RESET:
            renderer_.discard_all_surfaces();
            break;
        case SDL_RENDER_DEVICE_RESET:
            renderer_.context_lost();
            break;
        default:
            break;
    }
}

}  // namespace rt
