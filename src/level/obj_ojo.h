#pragma once
// The camera anchor the level view follows, 800 pixels ahead of the hit line.
// The recorder uses the same type as its falling markers.
#include "runtime/game.h"

namespace zv {

class obj_ojo : public rt::Object<obj_ojo> {
public:
    static constexpr const char* type_name = "obj_ojo";
    obj_ojo();
    void on_step() override;
};

}  // namespace zv
