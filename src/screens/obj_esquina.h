#pragma once
// A corner ornament; negative scales mirror it into the other corners.
#include "runtime/game.h"

namespace zv {

class obj_esquina : public rt::Object<obj_esquina> {
public:
    static constexpr const char* type_name = "obj_esquina";
    obj_esquina();
    void on_draw_screen() override;
};

}  // namespace zv
