#pragma once
// The arrow: frame 1 steps to the next album or level, any other frame to
// the previous one, with a fade to black and a fade of the master gain. It
// also applies the song catalogue every step.
#include "core/press_animation.h"
#include "runtime/game.h"

namespace zv {

class obj_flecha : public rt::Object<obj_flecha>, public PressAnimation {
public:
    static constexpr const char* type_name = "obj_flecha";
    static constexpr int kNextFrame = 1, kPreviousFrame = 0;

    obj_flecha();
    void on_create() override;
    void on_timer(int index) override;
    void on_step() override;
    void on_pointer_released(rt::PointerButton b) override;

    int vol = 0;  // 0 fades the master gain in, 1 fades it out

private:
    int direction() const { return frame_index() == kNextFrame ? 1 : -1; }
    void album_step();
    void level_step();
};

// A level just moved by one, wrapped inside album `albun` (1 to 5); a level
// outside the album is left as it is.
int wrap_level(int nivel, int albun);
// `albun` wrapped to 1 to `albun_maximo`.
int wrap_album(int albun, int albun_maximo);

}  // namespace zv
