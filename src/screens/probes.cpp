// Read-outs of the title screen and the menus for the simulator's `print`.
#include "core/probes.h"

#include "runtime/game.h"
#include "screens/obj_logo.h"
#include "screens/obj_portadas.h"
#include "screens/obj_portadas_2.h"

namespace zv {

void screens_probes(Probes& p) {
    // The title texts' opacity, as the tap handler will draw it next.
    p["title_alpha"] = [] {
        double a = 0;
        rt::game().each<obj_logo>([&](obj_logo& l) {
            if (l.depth > 1) a = l.alpha;
        });
        return json_number(a);
    };
    // Whether the title's black fade has begun.
    p["title_fading"] = [] {
        bool fading = false;
        rt::game().each<obj_logo>([&](obj_logo& l) {
            if (l.depth == obj_logo::kBlackFade) fading = true;
        });
        return std::string(fading ? "true" : "false");
    };
    // The cover's press-animation scale on either menu.
    p["cover_scale"] = [] {
        rt::Game& g = rt::game();
        if (auto* c = g.first<obj_portadas>()) return json_number(c->xscale);
        if (auto* c = g.first<obj_portadas_2>()) return json_number(c->xscale);
        return std::string("null");
    };
}

}  // namespace zv
