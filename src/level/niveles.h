#pragma once
#include "runtime/game.h"

namespace zv {

// The level screen: one song played from its chart.
rt::ScreenDef Niveles_screen();

// Screen-layer depths over the fader (-100): the pause menu, then the result.
inline constexpr int kPauseMenuDepth = -110;
inline constexpr int kOverlayDepth = -120;

// How long after the mixer takes a sample it is heard: SDL_mixer's device
// buffer of 1024 samples at 44.1 kHz. The level is laid out so that a note's
// best window is centred on its sound as heard, not as mixed.
inline constexpr double kOutputLatency = 1024.0 / 44100.0;

// How far a note is ahead of the hit line at the middle of its 1500 window.
// The window opens while the note is still 329 px ahead, since a shot takes
// a while to climb to it (it gains 130 px per time unit on the line), and
// closes as the line reaches the note's centre.
inline constexpr double kBestWindowAhead = 165;

// The hit line's start. At y 300 a note of time t would meet it t time units
// into the music, as its sound starts: the window's middle would come 137 ms
// before the sound. Starting further back by the window's middle and by the
// output latency at the default 1200 px per second centres the window on
// the note's sound as heard.
inline constexpr double kHitLineStartY = 300 - kBestWindowAhead - kOutputLatency * 20 * 60;

}  // namespace zv
