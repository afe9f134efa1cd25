#pragma once
// The flash where a note was destroyed, riding with the hit line.
#include "runtime/game.h"

namespace zv {

class obj_sms_2 : public rt::Object<obj_sms_2> {
public:
    static constexpr const char* type_name = "obj_sms_2";
    obj_sms_2();
    void on_create() override;
    void on_step() override;
};

}  // namespace zv
