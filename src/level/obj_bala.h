#pragma once
// A shot fired up a lane from the hit line.
#include "runtime/game.h"

namespace zv {

class obj_bala : public rt::Object<obj_bala> {
public:
    static constexpr const char* type_name = "obj_bala";
    obj_bala();
    void on_step() override;
};

}  // namespace zv
