#pragma once
// The miss line, trailing the hit line below the screen.
#include "runtime/game.h"

namespace zv {

class obj_linea_2 : public rt::Object<obj_linea_2> {
public:
    static constexpr const char* type_name = "obj_linea_2";
    obj_linea_2();
    void on_step() override;
};

}  // namespace zv
