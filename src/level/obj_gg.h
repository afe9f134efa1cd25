#pragma once
// The completion overlay: darkens the screen under the level's result, then
// saves the best scores and returns to the song selection.
#include "runtime/game.h"

namespace zv {

class obj_gg : public rt::Object<obj_gg> {
public:
    static constexpr const char* type_name = "obj_gg";
    void on_screen_start() override;
    void on_timer(int index) override;
    void on_pre_draw() override;
    void on_draw_screen() override;

    double alpha_lal = 0;
};

}  // namespace zv
