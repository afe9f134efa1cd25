#pragma once
// The menu button. `buton` picks its role: 2 opens `url`, 4 ends the game,
// 5 goes back to the album selection, 7 steps the difficulty. Its action
// runs one step after every primary release, whatever the fader shows.
#include <string>

#include "core/press_animation.h"
#include "runtime/game.h"

namespace zv {

class obj_button : public rt::Object<obj_button>, public PressAnimation {
public:
    static constexpr const char* type_name = "obj_button";
    static constexpr int kLink = 2, kEndGame = 4, kBack = 5, kDifficulty = 7;
    // Key code 96 switches autoplay on Android, once per menu button.
    static constexpr int kAutoplayKey = 96;

    obj_button();
    void on_create() override;
    void on_timer(int index) override;
    void on_step() override;
    void on_pointer_held(rt::PointerButton b) override;
    void on_pointer_leave() override;
    void on_pointer_released(rt::PointerButton b) override;
    void on_key_pressed(int code) override;
    void on_draw_screen() override;
    void on_draw() override;

    int buton = 0;
    std::string url;
};

// The difficulty that follows `d` in the button's cycle; any other text stays.
std::string next_difficulty(const std::string& d);

}  // namespace zv
