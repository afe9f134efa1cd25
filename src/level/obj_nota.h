#pragma once
// A note of the chart, waiting on the track for a shot, the hit line on
// autoplay, or the miss line.
#include "runtime/game.h"

namespace zv {

class obj_nota : public rt::Object<obj_nota> {
public:
    static constexpr const char* type_name = "obj_nota";
    obj_nota();
    void on_create() override;
    void on_begin_step() override;
    void on_collision(rt::Instance& other) override;
    void on_destroy() override;
};

// Creates a judgement message at the top of the screen showing `frame`.
void show_judgement(int frame);

}  // namespace zv
