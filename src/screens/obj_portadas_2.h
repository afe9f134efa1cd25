#pragma once
// The album cover: shows the current album; a release fades to black and,
// 20 steps later, opens the song selection at the album's first level.
#include "core/press_animation.h"
#include "runtime/game.h"

namespace zv {

class obj_portadas_2 : public rt::Object<obj_portadas_2>, public PressAnimation {
public:
    static constexpr const char* type_name = "obj_portadas_2";
    obj_portadas_2();
    void on_create() override;
    void on_step() override;
    void on_pointer_held(rt::PointerButton b) override;
    void on_pointer_leave() override;
    void on_pointer_released(rt::PointerButton b) override;
    void on_timer(int index) override;
    void on_draw() override;

    int buton = 0;  // 4: the cover role
};

}  // namespace zv
