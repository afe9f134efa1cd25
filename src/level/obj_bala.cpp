#include "level/obj_bala.h"

#include "core/state.h"
#include "level/lanes.h"
#include "level/obj_linea.h"
#include "level/obj_nota.h"

namespace zv {

namespace {
constexpr double kRange = 1600;
}

obj_bala::obj_bala() { sprite = rt::game().sprite("spr_bala"); }

void obj_bala::on_step() {
    GameState& g = state();
    vspeed = 150 * g.delta_factor;
    // After a failure there is no line to stray from; the shot flies on.
    const obj_linea* line = hit_line();
    if (line && rt::box_distance(*this, *line) > kRange) {
        rt::game().destroy(*this);
        g.vida += life_for_miss(g.dificultad);
        show_judgement(4);
    }
}

}  // namespace zv
