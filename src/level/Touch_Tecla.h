#pragma once
// A touch region of the level screen that acts as a lane key.
#include <vector>

#include "runtime/game.h"

namespace zv {

class Touch_Tecla : public rt::Object<Touch_Tecla> {
public:
    static constexpr const char* type_name = "Touch_Tecla";
    Touch_Tecla();
    void on_create() override;
    void on_step() override;

    std::vector<int> vk_keys;
    int vk_keys_set = 0;
};

}  // namespace zv
