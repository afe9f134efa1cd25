#pragma once
// Where the game is put together: every screen, in screen order. It sits above
// the rooms it lists, so each of them only looks down.
#include "runtime/game.h"

namespace zv {

void register_game(rt::Game& game);

}  // namespace zv
