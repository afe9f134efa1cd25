#pragma once
// The song cover: shows the current album; a release fades to black and,
// 20 steps later, opens the level (or the recorder in recorder mode).
#include "screens/gated_press_button.h"

namespace zv {

class obj_portadas : public Cover<obj_portadas> {
public:
    static constexpr const char* type_name = "obj_portadas";
    void on_timer(int index) override;
};

}  // namespace zv
