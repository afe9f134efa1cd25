#pragma once
// Registers every screen of the game in screen order.
#include "runtime/game.h"

namespace zv {

void register_game(rt::Game& game);

}  // namespace zv
