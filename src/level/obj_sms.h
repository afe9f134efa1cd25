#pragma once
// A judgement message at the top of the screen, fading by itself.
#include "runtime/game.h"

namespace zv {

class obj_sms : public rt::Object<obj_sms> {
public:
    static constexpr const char* type_name = "obj_sms";
    obj_sms();
    void on_create() override;
    void on_step() override;
    void on_draw_screen() override;
};

}  // namespace zv
