// Placeholder screens until the menus are built.
#include "core/game_start.h"
#include "screens/screens.h"

namespace zv {

rt::ScreenDef rm_valores_screen() {
    rt::ScreenDef d;
    d.name = "rm_valores";
    d.setup = [] {
        Game_Start();
        rt::game().set_rate(60);
    };
    return d;
}
rt::ScreenDef rm_Albunes_screen() { return {.name = "rm_Albunes"}; }
rt::ScreenDef rm_menu_screen() { return {.name = "rm_menu"}; }

}  // namespace zv
