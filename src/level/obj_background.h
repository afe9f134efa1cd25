#pragma once
// The level's backdrop, one picture per level, pulsing with the play.
#include "runtime/game.h"

namespace zv {

class obj_background : public rt::Object<obj_background> {
public:
    static constexpr const char* type_name = "obj_background";
    obj_background();
    void on_create() override;
    void on_step() override;
    void on_draw() override;

    int palpito = 0;  // 0 at rest, 1 growing, 2 shrinking
};

}  // namespace zv
