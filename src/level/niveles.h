#pragma once
#include "runtime/game.h"

namespace zv {

// The level screen: one song played from its chart.
rt::ScreenDef Niveles_screen();

// Screen-layer depths over the fader (-100): the pause menu, then the result.
inline constexpr int kPauseMenuDepth = -110;
inline constexpr int kOverlayDepth = -120;

}  // namespace zv
