#pragma once
// A lane divider. It takes only an x, so it stands on the screen layer, where
// the turned view cannot move it; the level's divider sets are symmetric.
#include "runtime/game.h"

namespace zv {

class obj_divisor : public rt::Object<obj_divisor> {
public:
    static constexpr const char* type_name = "obj_divisor";
    obj_divisor();
    void on_draw() override {}
    void on_draw_screen() override;
};

}  // namespace zv
