#pragma once
// The game-mode button: switches `gamemodes` between 1 and 2 and saves it.
#include "screens/gated_press_button.h"

namespace zv {

class obj_gamemodes : public GatedPressButton<obj_gamemodes> {
public:
    static constexpr const char* type_name = "obj_gamemodes";
    obj_gamemodes();
    void on_create() override;
    void on_step() override;
    void on_timer(int index) override;

protected:
    void accepted_release() override;
};

}  // namespace zv
