/*
 * Looks up each listed function under its name with "gl" in front, carrying on after a miss but
 * then returning false.
 */
#include "platform/sdl/gl/gl_api.h"

#include <SDL.h>

namespace rt {

bool GlApi::load() {
    bool ok = true;
#define ZV_GL_LOAD(ret, name, ...)                                                           \
    name = reinterpret_cast<ret(APIENTRY*)(__VA_ARGS__)>(SDL_GL_GetProcAddress("gl" #name)); \
    ok = ok && name != nullptr;
    ZV_GL_FUNCTIONS(ZV_GL_LOAD)
#undef ZV_GL_LOAD
    return ok;
}

}  // namespace rt
