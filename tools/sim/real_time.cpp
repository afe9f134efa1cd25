/*
 * Runs a game on the real SDL loop while input is fed in as if it came from devices. The
 * constructor builds window, renderers, audio, services and event pump, and attach then makes the
 * loop that joins them to a game. Both run and push use that loop, so attach must come first.
 * Events made by push go into SDL's own queue.
 */
#include "real_time.h"

#include <stdexcept>

#include "runtime/checked.h"
#include "runtime/game.h"

namespace zvsim {

namespace {

// SDL's letter keycodes are the lowercase ones, so 'C' becomes SDLK_a + 2, which is SDLK_c. A code
// not covered here becomes SDLK_UNKNOWN.
SDL_Keycode sdl_key(int code) {
    if (code >= 'A' && code <= 'Z') return SDLK_a + (code - 'A');
    if (code >= '0' && code <= '9') return SDLK_0 + (code - '0');
    switch (code) {
        case rt::key::Enter:
            return SDLK_RETURN;
        case rt::key::Escape:
            return SDLK_ESCAPE;
        case rt::key::Backspace:
            return SDLK_BACKSPACE;
        case rt::key::Space:
            return SDLK_SPACE;
        case rt::key::Alt:
            return SDLK_LALT;
        default:
            return SDLK_UNKNOWN;
    }
}

}  // namespace

// The order matters, as each later object is built from earlier ones. A window or renderer that
// fails to start throws before anything depends on it.
SdlRealTime::SdlRealTime(double frame_cost_seconds, double stall_seconds) {
    window_ = std::make_unique<rt::SdlWindow>();
    if (!window_->ok()) throw std::runtime_error(window_->error());
    gl_ = std::make_unique<rt::SdlRenderer>(*window_);
    if (!gl_->ok()) throw std::runtime_error(gl_->error());
    renderer_ = std::make_unique<rt::ThreadedRenderer>(*window_, *gl_);
    renderer_->set_frame_cost(frame_cost_seconds, stall_seconds);
    audio_ = rt::make_audio();
    services_ = std::make_unique<rt::SdlServices>(*renderer_, nullptr);
    events_ = std::make_unique<rt::EventPump>(*window_, *renderer_, *services_);
}

void SdlRealTime::attach(rt::Game& game) {
    game_ = &game;
    // The cast gives the loop a null pointer when the audio object is not an SdlAudio.
    loop_ = std::make_unique<rt::RealLoop>(game, *window_, *renderer_, *events_,
                                           dynamic_cast<rt::SdlAudio*>(audio_.get()));
    // The lambda holds a reference to game, so the game must outlive the loop's use of it.
    loop_->follow_music_when([&game] { return game.on_screen("Niveles"); });
}

bool SdlRealTime::run(const std::function<bool()>& stop,
                      const std::function<void(double)>& before_pump) {
    loop_->before_pump(before_pump);
    loop_->run(stop);
    // The callback is dropped after the run, so the loop does not keep what it captured.
    loop_->before_pump(nullptr);
    return !loop_->quit() && !game_->ended();
}

void SdlRealTime::push(const InputEvent& in, double when) {
    using K = InputEvent::Kind;
    SDL_Event e{};
    const Uint32 window_id = SDL_GetWindowID(window_->handle());
    const rt::Letterbox box = window_->letterbox();
    // Maps canvas coordinates into the letterboxed picture: with box.x 100 and box.width 800, the
    // middle of the canvas lands at 100 + 400 = 500.
    const double wx = box.x + in.x * box.width / rt::kCanvasWidth;
    const double wy = box.y + in.y * box.height / rt::kCanvasHeight;
    switch (in.kind) {
        case K::KeyDown:
        case K::KeyUp:
            e.type = in.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = window_id;
            e.key.state = in.kind == K::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sdl_key(in.code);
            break;
        case K::PointerDown:
        case K::PointerUp:
            e.type = in.kind == K::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = window_id;
            e.button.button = in.secondary ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
            e.button.state = in.kind == K::PointerDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = rt::saturated<Sint32>(wx);
            e.button.y = rt::saturated<Sint32>(wy);
            break;
        case K::PointerMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = window_id;
            e.motion.x = rt::saturated<Sint32>(wx);
            e.motion.y = rt::saturated<Sint32>(wy);
            break;
        case K::FingerDown:
        case K::FingerUp: {
            int w = 1, h = 1;
            SDL_GetWindowSize(window_->handle(), &w, &h);
            e.type = in.kind == K::FingerDown ? SDL_FINGERDOWN : SDL_FINGERUP;
            e.tfinger.fingerId = in.finger;
            // SDL gives touch positions as fractions of the window, so 500 in a window 1000 wide
            // becomes 0.5.
            e.tfinger.x = static_cast<float>(wx / w);
            e.tfinger.y = static_cast<float>(wy / h);
            break;
        }
    }
    // Added as it is: SDL_PushEvent would stamp it with the time of the push.
    e.common.timestamp = loop_->stamp_of(when);
    // When adding, SDL ignores the type range, so the two zeros filter nothing.
    SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
}

}  // namespace zvsim
