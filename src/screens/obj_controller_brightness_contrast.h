#pragma once
// The brightness and contrast effect: view 0 draws into a surface that this
// draws onto the screen layer through `shd_bright_contrast`. On the level
// screen it only turns the view and removes itself.
#include <string>

#include "runtime/game.h"

namespace zv {

class obj_controller_brightness_contrast : public rt::Object<obj_controller_brightness_contrast> {
public:
    static constexpr const char* type_name = "obj_controller_brightness_contrast";
    static constexpr int kSurfaceWidth = 720, kSurfaceHeight = 1600;

    obj_controller_brightness_contrast() = default;
    // Leaving a screen runs no destroy handler; the surface still goes with us.
    ~obj_controller_brightness_contrast() override;
    void on_create() override;
    void on_timer(int index) override;
    void on_begin_step() override;
    void on_draw_screen() override;

    std::string uni_time, uni_resolution, uni_brightness_amount, uni_contrast_amount;
    double var_time_var = 0;
    double var_resolution_x = 0, var_resolution_y = 0;
    double var_brightness_amount = 0.02;
    double var_contrast_amount = 0.8;
    int shader_enabled = 1;
    int full_screen_effect = 1;
    int surf = 0;

private:
    void make_surface();
    rt::Draw* draw_ = nullptr;  // outlives us: the game drops instances first
};

}  // namespace zv
