#pragma once
// The level screen's placement that gives every attempt its full life.
#include "runtime/game.h"

namespace zv {

class obj_life_start : public rt::Object<obj_life_start> {
public:
    static constexpr const char* type_name = "obj_life_start";
    void on_draw() override {}
};

}  // namespace zv
