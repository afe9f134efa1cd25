/*
 * Builders for the title screen and two menus, returned by value.
 */
#pragma once
#include "runtime/game.h"

namespace zv {

rt::ScreenDef rm_valores_screen();
rt::ScreenDef rm_Albunes_screen();
rt::ScreenDef rm_menu_screen();

}  // namespace zv
