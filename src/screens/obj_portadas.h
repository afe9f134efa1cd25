#pragma once
// The song cover: shows the current album; a release fades to black and,
// 20 steps later, opens the level (or the recorder in recorder mode).
#include "core/press_animation.h"
#include "runtime/game.h"

namespace zv {

class obj_portadas : public rt::Object<obj_portadas>, public PressAnimation {
public:
    static constexpr const char* type_name = "obj_portadas";
    obj_portadas();
    void on_create() override;
    void on_step() override;
    void on_pointer_held(rt::PointerButton b) override;
    void on_pointer_leave() override;
    void on_pointer_released(rt::PointerButton b) override;
    void on_timer(int index) override;

    int buton = 0;  // 4: the cover role
};

}  // namespace zv
