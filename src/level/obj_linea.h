#pragma once
// The hit line on the level screen; on the menus, the caption that draws a
// title or the best score. `xd` picks the role.
#include <array>
#include <string>

#include <limits>

#include "runtime/game.h"

namespace zv {

class obj_linea : public rt::Object<obj_linea> {
public:
    static constexpr const char* type_name = "obj_linea";
    obj_linea();
    void on_create() override;
    void on_step() override;
    void on_key_held(int code) override;
    void on_draw() override;
    void on_pre_draw() override;
    void on_draw_screen() override;

    int xd = 0;
    int inactive = 0;
    double max_hp = 0;

    // What the hit line drew last frame, and the judgements shown while it
    // stood, for the simulator's read-outs.
    std::string drawn_score;
    double drawn_score_of = std::numeric_limits<double>::quiet_NaN();
    double drawn_bar_width = 0;
    std::array<int, 5> judgements_shown{};
};

// The level's hit line (role 2), or null once `fail` has removed it.
obj_linea* hit_line();

// The score as the hit line draws it: ten digits, zeros in front.
std::string score_text(double puntaje);

}  // namespace zv
