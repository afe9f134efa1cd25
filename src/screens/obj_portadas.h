#pragma once
// The song cover: shows the current album; a release fades to black and,
// 20 steps later, opens the level (or the recorder in recorder mode).
#include "screens/gated_press_button.h"

namespace zv {

class obj_portadas : public GatedPressButton<obj_portadas> {
public:
    static constexpr const char* type_name = "obj_portadas";
    obj_portadas();
    void on_create() override;
    void on_step() override;
    void on_timer(int index) override;

    int buton = 0;  // 4: the cover role

protected:
    void accepted_release() override;
};

}  // namespace zv
