#pragma once
// The game-mode button: switches `gamemodes` between 1 and 2 and saves it.
#include "core/press_animation.h"
#include "runtime/game.h"

namespace zv {

class obj_gamemodes : public rt::Object<obj_gamemodes>, public PressAnimation {
public:
    static constexpr const char* type_name = "obj_gamemodes";
    obj_gamemodes();
    void on_create() override;
    void on_step() override;
    void on_pointer_held(rt::PointerButton b) override;
    void on_pointer_leave() override;
    void on_pointer_released(rt::PointerButton b) override;
    void on_timer(int index) override;
};

}  // namespace zv
