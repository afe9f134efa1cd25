#include "game/game_setup.h"

#include "level/niveles.h"
#include "recorder/creador.h"
#include "screens/screens.h"

namespace zv {

void register_game(rt::Game& game) {
    // Screen order: the title screen first, then the album selection it leads to.
    game.add_screen(rm_valores_screen());
    game.add_screen(rm_Albunes_screen());
    game.add_screen(rm_menu_screen());
    game.add_screen(Niveles_screen());
    game.add_screen(Creador_screen());
}

}  // namespace zv
