#pragma once
#include "runtime/game.h"

namespace zv {

rt::ScreenDef Creador_screen();

}  // namespace zv
