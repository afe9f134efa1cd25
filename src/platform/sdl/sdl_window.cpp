/*
 * Opens the game window with a GL context and answers questions about its size and display. The
 * constructor tries desktop GL first and GLES second; on failure it leaves context_ null and the
 * reason in error_, so callers must test ok() before drawing. Sizes come in window units and in
 * pixels, and each has its own letterbox.
 */
#include "platform/sdl/sdl_window.h"

#include <algorithm>

namespace rt {

namespace {

// The window fills most of the desktop's height at the canvas's aspect.
void window_size_for_desktop(int& w, int& h) {
    // This size stands in when neither display query fills the rectangle.
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const double fill = 0.9;
    const Letterbox b = Letterbox::fit(usable.w * fill, usable.h * fill);
    w = std::max(1, static_cast<int>(b.width));
    h = std::max(1, static_cast<int>(b.height));
}

}  // namespace

SdlWindow::SdlWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    // Touch already produces mouse events; the mouse must not produce fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");

    int w = 0, h = 0;
    window_size_for_desktop(w, h);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    const Attempt attempts[] = {{0, 2, 1, false}, {SDL_GL_CONTEXT_PROFILE_ES, 2, 0, true}};
    for (const Attempt& a : attempts) {
        // SDL picks the window's pixel format from these attributes, so they must be set before
        // the window is made, and each attempt needs a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window_ = SDL_CreateWindow("Zorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   flags);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = a.gles;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        // The SDL text comes from the last attempt, GLES.
        error_ = std::string("no GL 2.1 or GLES 2.0 context: ") + SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The 900 Hz loop must never wait for the display.
    SDL_GL_SetSwapInterval(0);
    // Desktop SDL starts with text input on; only the dialog wants it.
    SDL_StopTextInput();
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

Letterbox SdlWindow::letterbox() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit(w, h);
}

Letterbox SdlWindow::letterbox_pixels() const {
    // With high DPI the two sizes differ: at a scale of 2, a 450 x 1000 window has 900 x 2000
    // pixels. Pointer positions need letterbox(), drawing needs this one.
    int w = 0, h = 0;
    drawable_size(w, h);
    return Letterbox::fit(w, h);
}

void SdlWindow::drawable_size(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

double SdlWindow::refresh_rate() const {
    SDL_DisplayMode mode{};
    // SDL reports a failed lookup as a negative index, which becomes display 0.
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace rt
