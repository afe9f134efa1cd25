#pragma once
#include "runtime/game.h"

namespace zv {

rt::ScreenDef Niveles_screen();

}  // namespace zv
