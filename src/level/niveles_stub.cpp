// Placeholder level screen until the level is built.
#include "level/niveles.h"

namespace zv {

rt::ScreenDef Niveles_screen() { return {.name = "Niveles", .rate = 900}; }

}  // namespace zv
