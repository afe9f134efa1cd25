#pragma once
// The pause menu: "RESUME", "RESET SONG" and "BACK MENU", live only while the
// screen is dimmed to half.
#include "core/press_animation.h"
#include "runtime/game.h"

namespace zv {

class obj_pause_buttons : public rt::Object<obj_pause_buttons>, public PressAnimation {
public:
    static constexpr const char* type_name = "obj_pause_buttons";
    obj_pause_buttons();
    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_pointer_held(rt::PointerButton b) override;
    void on_pointer_leave() override;
    void on_pointer_released(rt::PointerButton b) override;
    void on_timer(int index) override;
    void on_pre_draw() override;
    void on_draw() override;
    void on_draw_screen() override;

    int boton = 0;  // 1 "RESUME", 2 "RESET SONG", 3 "BACK MENU"
    int F = 0;      // 1 once the level has failed
};

}  // namespace zv
