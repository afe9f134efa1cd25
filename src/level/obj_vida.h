#pragma once
// The life bar with its heart, which beats faster as life falls.
#include "runtime/game.h"

namespace zv {

class obj_vida : public rt::Object<obj_vida> {
public:
    static constexpr const char* type_name = "obj_vida";
    obj_vida();
    void on_create() override;
    void on_timer(int index) override;
    void on_step() override;
    void on_draw_screen() override;

    int palpito = 0;  // 0 at rest, 1 growing, 2 shrinking
};

}  // namespace zv
