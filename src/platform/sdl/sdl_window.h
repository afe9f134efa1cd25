#pragma once
// The game's window and its GL context: GL 2.1 where the system has desktop
// GL, else GLES 2.0. Everything else of the SDL backend draws through it.
#include <SDL.h>

#include <string>

#include "platform/sdl/letterbox.h"

namespace rt {

class SdlWindow {
public:
    SdlWindow();  // initialises SDL's video, creates the window and context
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    bool gles() const { return gles_; }
    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }

    // Where the canvas sits, in window units (pointer events) and in pixels.
    Letterbox letterbox() const;
    Letterbox letterbox_pixels() const;
    void drawable_size(int& w, int& h) const;
    // Display refresh rate in Hz; 60 when the display does not say.
    double refresh_rate() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    std::string error_;
};

}  // namespace rt
