// Read-outs of the level screen for the simulator.
#include "core/probes.h"

#include "level/obj_linea.h"
#include "level/obj_prueba_lvl.h"
#include "runtime/game.h"

namespace zv {

// Registers named functions that return JSON text. Those about the hit line look it up at each
// call instead of capturing a pointer, so they can be registered before a level exists and answer
// null whenever there is no line.
void level_probes(Probes& p) {
    p["hitline_y"] = [] {
        const obj_linea* l = hit_line();
        return l ? json_number(l->y) : std::string("null");
    };
    p["hitline_inactive"] = [] {
        const obj_linea* l = hit_line();
        return l ? json_number(l->inactive) : std::string("null");
    };
    p["score_text"] = [] {
        const obj_linea* l = hit_line();
        return l ? json_quote(l->drawn_score) : std::string("null");
    };
    p["progress_bar_width"] = [] {
        const obj_linea* l = hit_line();
        return l ? json_number(l->drawn_bar_width) : std::string("null");
    };
    // Judgement messages shown while the hit line stood, per frame 0..4.
    p["judgements"] = [] {
        const obj_linea* l = hit_line();
        if (!l) return std::string("null");
        std::string s = "[";
        // The comma goes before each count except the first, giving for example [3,0,1,0,2] with
        // no trailing comma, which JSON would reject.
        for (std::size_t i = 0; i < l->judgements_shown.size(); ++i)
            s += (i ? "," : "") + std::to_string(l->judgements_shown[i]);
        return s + "]";
    };
    p["chart_player_active"] = [] {
        return std::string(rt::game().exists<obj_prueba_lvl>() ? "true" : "false");
    };
    p["view_angle"] = [] { return json_number(rt::game().view(0).angle); };
}

}  // namespace zv
