#pragma once
// The album cover: shows the current album; a release fades to black and,
// 20 steps later, opens the song selection at the album's first level.
#include "screens/gated_press_button.h"

namespace zv {

class obj_portadas_2 : public Cover<obj_portadas_2> {
public:
    static constexpr const char* type_name = "obj_portadas_2";
    void on_timer(int index) override;
    void on_draw() override;
};

}  // namespace zv
