/*
 * Redirects view 0 into an off-screen surface and draws that surface to the screen layer through a
 * shader. on_create makes the surface, a repeating alarm replaces it, and on_begin_step restores
 * it when it has vanished. make_surface ties these together by storing the new handle both here
 * and in the view. On the level screen none of this is set up, and a null draw_ marks that case
 * for the other handlers.
 */
#include "screens/obj_controller_brightness_contrast.h"

#include "core/text_outline.h"

namespace zv {

namespace {
constexpr const char* kShader = "shd_bright_contrast";
}

obj_controller_brightness_contrast::~obj_controller_brightness_contrast() {
    // draw_ stays null when creation left early on the level screen, and then there is no surface
    // to release.
    if (draw_ && surf > 0) draw_->surface_free(surf);
}

void obj_controller_brightness_contrast::make_surface() {
    rt::Game& game = rt::game();
    surf = draw_->surface_create(kSurfaceWidth, kSurfaceHeight);
    // The view holds its own copy of the handle, so it must be updated with every new surface or
    // it would keep the old one.
    game.view(0).surface = surf;
}

void obj_controller_brightness_contrast::on_create() {
    rt::Game& game = rt::game();
    if (game.on_screen("Niveles")) {
        game.view(0).angle = 180;
        game.view(1).angle = 180;
        game.destroy(*this);
        return;
    }
    draw_ = &game.draw();
    draw_->set_color(rt::kWhite);
    uni_time = "time";
    uni_resolution = "resolution";
    uni_brightness_amount = "brightness_amount";
    uni_contrast_amount = "contrast_amount";
    var_time_var = 0;
    var_resolution_x = game.view(0).width;
    var_resolution_y = game.view(0).height;
    var_brightness_amount = 0.02;
    var_contrast_amount = 0.8;
    shader_enabled = 1;
    full_screen_effect = 1;
    make_surface();
    alarm[0] = 30;
}

void obj_controller_brightness_contrast::on_timer(int index) {
    if (index != 0 || !draw_) return;
    // Freed before make_surface overwrites the handle, which would otherwise leak a surface every
    // 30 steps.
    draw_->surface_free(surf);
    make_surface();
    alarm[0] = 30;
}

void obj_controller_brightness_contrast::on_begin_step() {
    if (!draw_ || draw_->surface_exists(surf)) return;
    make_surface();
    // Only this path clears the surface, to black at zero opacity, before the step goes on.
    draw_->surface_clear(surf, rt::kBlack, 0);
}

void obj_controller_brightness_contrast::on_draw_screen() {
    rt::Game& game = rt::game();
    rt::Draw& d = game.draw();
    // Advances per draw rather than by elapsed time, so the shader's clock follows the drawing
    // rate.
    var_time_var += 0.04;
    if (shader_enabled == 1) d.shader_set(kShader);
    d.shader_uniform(uni_time, static_cast<float>(var_time_var));
    d.shader_uniform(uni_resolution, static_cast<float>(var_resolution_x),
                     static_cast<float>(var_resolution_y));
    d.shader_uniform(uni_brightness_amount, static_cast<float>(var_brightness_amount));
    d.shader_uniform(uni_contrast_amount, static_cast<float>(var_contrast_amount));
    // Full opacity: the world should not pulse with the title texts.
    if (full_screen_effect == 1) d.surface_draw(surf, 0, 0, rt::kWhite, 1);
    // Restores normal drawing before the title texts, which would otherwise go through the shader
    // too.
    d.shader_reset();
    if (game.on_screen("rm_valores")) {
        // In the font, alignment, colour and opacity the tap handler left.
        draw_text_outline(360, 70, "Zorvane by Hollowfen", 3, 0, 15, 0.9, 0.9, 0);
        draw_text_outline(360, 1530, "Tap the Screen to Start", 3, 0, 15, 1, 1, 0);
    }
}

}  // namespace zv
