#pragma once
// The SDL backend draws with the GL renderer (gl/), in the window's context.
#include "platform/sdl/gl/gl_renderer.h"

namespace rt {

using SdlRenderer = GlRenderer;

}  // namespace rt
