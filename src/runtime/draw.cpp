/*
 * Passes the game's drawing calls on to the bound renderer, filling in the kept font, alignment,
 * colour and opacity and, while a view is bound, moving sprites, text and rectangles from world to
 * target pixels. Creating, freeing and clearing surfaces goes to the renderer given to
 * bind_surfaces instead. Without a renderer nothing is drawn, and while discarding, sprites, text,
 * rectangles and bars are dropped.
 */
#include "runtime/draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

// Rotates an offset from the view's centre by the view's angle, or the other way when back is set.
// 0 and 180 degrees avoid the rounding of sin and cos, and a half turn is its own inverse, so back
// does not matter there.
void View::turn(double& dx, double& dy, bool back) const {
    if (angle == 0) return;
    if (angle == 180) {
        dx = -dx, dy = -dy;
        return;
    }
    // This writes members of a const View, so two threads must not convert points through the same
    // one at once.
    if (angle != trig_angle_) {
        const double r = angle * std::numbers::pi / 180.0;
        trig_angle_ = angle, cos_ = std::cos(r), sin_ = std::sin(r);
    }
    // Counter-clockwise on a y-down screen.
    const double s = back ? -sin_ : sin_;
    // At 90 degrees (cos 0, sin 1) the offset (10, 0) becomes (0, -10), which is up; with back
    // set, (0, -10) becomes (10, 0) again.
    const double nx = dx * cos_ + dy * s;
    const double ny = -dx * s + dy * cos_;
    dx = nx, dy = ny;
}

// Turns about the centre of the view: with the default size at the origin and angle 180, world
// (100, 200) lands on (620, 1400).
void View::to_screen(double wx, double wy, double& sx, double& sy) const {
    double dx = wx - (x + width / 2), dy = wy - (y + height / 2);
    turn(dx, dy, false);
    sx = width / 2 + dx;
    sy = height / 2 + dy;
}

void View::to_world(double sx, double sy, double& wx, double& wy) const {
    double dx = sx - width / 2, dy = sy - height / 2;
    turn(dx, dy, true);
    wx = x + width / 2 + dx;
    wy = y + height / 2 + dy;
}

// An unknown name keeps the font already set.
void Draw::set_font(const std::string& name) {
    if (const FontAsset* f = assets_.font(name)) font_ = f;
}

void Draw::map(double& x, double& y, double& angle) const {
    if (!view_) return;
    double sx, sy;
    view_->to_screen(x, y, sx, sy);
    x = sx, y = sy;
    angle += view_->angle;
}

void Draw::sprite(const Sprite* s, int frame, double x, double y, double xscale, double yscale,
                  double angle, Color tint, double alpha) {
    if (discard_ || !s || !r_) return;
    map(x, y, angle);
    r_->draw_sprite(*s, frame, x, y, xscale, yscale, angle, tint, alpha);
}

void Draw::text(double x, double y, const std::string& s, double xscale, double yscale,
                double angle) {
    text_colored(x, y, s, xscale, yscale, angle, color_, alpha_);
}

void Draw::text_colored(double x, double y, const std::string& s, double xscale, double yscale,
                        double angle, Color color, double alpha) {
    if (discard_ || !font_ || !r_) return;
    map(x, y, angle);
    r_->draw_text(*font_, s, x, y, xscale, yscale, angle, halign_, valign_, color, alpha);
}

void Draw::rectangle(double x1, double y1, double x2, double y2, Color color, double alpha,
                     bool outline) {
    if (discard_ || !r_) return;
    // The angles are thrown away, as only the corners are passed on. A half turn swaps the
    // corners, so they are sorted again: in the default view x 100 to 200 maps to 620 and 520 and
    // is drawn from 520 to 620.
    double a = 0, b = 0;
    map(x1, y1, a);
    map(x2, y2, b);
    r_->draw_rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), color,
                  alpha, outline);
}

void Draw::healthbar(double x1, double y1, double x2, double y2, double percent, Color back_color,
                     Color min_color, Color max_color, bool show_back, bool show_border) {
    if (discard_) return;
    if (show_back) rectangle(x1, y1, x2, y2, back_color, alpha_, false);
    // The same share sets the blend and the width: at 25 percent a bar from x 100 to 300 is filled
    // up to 150, and a channel going from 200 to 0 is 150.
    const double p = std::clamp(percent, 0.0, 100.0) / 100.0;
    if (p > 0) {
        auto mix = [p](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * p)); };
        const Color fill = make_color(mix(red_of(min_color), red_of(max_color)),
                                      mix(green_of(min_color), green_of(max_color)),
                                      mix(blue_of(min_color), blue_of(max_color)));
        rectangle(x1, y1, x1 + (x2 - x1) * p, y2, fill, alpha_, false);
    }
    if (show_border) rectangle(x1, y1, x2, y2, kBlack, alpha_, true);
}

int Draw::surface_create(int w, int h) { return surfaces_ ? surfaces_->surface_create(w, h) : 0; }
bool Draw::surface_exists(int id) const {
    return id > 0 && surfaces_ && surfaces_->surface_exists(id);
}
void Draw::surface_free(int id) {
    if (surfaces_ && id > 0) surfaces_->surface_free(id);
}
// Clearing acts on the current target, so the surface becomes the target first. Afterwards the
// target is the screen layer, whatever it was before.
void Draw::surface_clear(int id, Color c, double alpha) {
    if (!surfaces_ || !surface_exists(id)) return;
    surfaces_->set_target(id);
    surfaces_->clear(c, alpha);
    surfaces_->set_target(0);
}
void Draw::surface_draw(int id, double x, double y, Color tint, double alpha) {
    if (r_ && surface_exists(id)) r_->draw_surface(id, x, y, tint, alpha);
}
bool Draw::shader_set(const std::string& name) {
    const ShaderAsset* s = assets_.shader(name);
    return s && r_ && r_->shader_set(*s);
}
void Draw::shader_uniform(const std::string& name, float a) {
    if (r_) r_->shader_uniform(name, &a, 1);
}
void Draw::shader_uniform(const std::string& name, float a, float b) {
    const float v[2] = {a, b};
    if (r_) r_->shader_uniform(name, v, 2);
}
void Draw::shader_reset() {
    if (r_) r_->shader_reset();
}

}  // namespace rt
