#pragma once
// A grey ornament of the settings panel.
#include "runtime/game.h"

namespace zv {

class obj_deco_gamemode_2 : public rt::Object<obj_deco_gamemode_2> {
public:
    static constexpr const char* type_name = "obj_deco_gamemode_2";
    static constexpr rt::Color kGrey = 8421504;
    obj_deco_gamemode_2();
    void on_create() override;
    void on_draw_screen() override;
};

}  // namespace zv
