#pragma once
// The title logo. Its drawing depth picks its role: -1 the jittering logo,
// 0 its reflection, 2 the tap handler (3 once it has fired), and -10 with
// `spr_negro` the black fade that leads to the next screen.
#include "runtime/game.h"

namespace zv {

class obj_logo : public rt::Object<obj_logo> {
public:
    static constexpr const char* type_name = "obj_logo";
    static constexpr int kJitter = -1, kReflection = 0, kTapWaiting = 2, kTapDone = 3;
    static constexpr int kBlackFade = -10;

    obj_logo();
    void on_create() override;
    void on_timer(int index) override;
    void on_step() override;
    void on_collision(rt::Instance& other) override;
    void on_release_anywhere() override;
    void on_key_released(int code) override;
    void on_draw_screen() override;
    void on_draw() override;

    // The title texts' opacity. It hides the instance's own opacity, which
    // the black fade uses: that one is Instance::alpha.
    double alpha = 0;
    int paso = 0;  // 0 the texts fade out, 1 they fade in

private:
    bool is_black_fade() const;
    void tap();
};

}  // namespace zv
