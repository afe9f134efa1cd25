/*
 * Plays several title-screen roles with one class, told apart by depth and, for the black fade, by
 * sprite. A tap or Enter makes the waiting handler create a fade instance, whose on_step darkens
 * the screen and then moves to the next one. The handler's on_draw_screen also sets the font,
 * alignment and opacity that the title texts drawn later rely on. Two opacities exist side by
 * side: `alpha` for the texts and Instance::alpha for the fade.
 */
#include "screens/obj_logo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/obj_negro.h"
#include "core/state.h"
#include "core/text_outline.h"

namespace zv {

namespace {
// The texts' opacity moves in hundredths; keeping it on them makes 0.5 and 1
// exact, so the swing holds its length however long the title stays.
double hundredths(double v) { return std::round(v * 100.0) / 100.0; }

// Rounds to the nearest whole number, so 59.94 shows as "60"; to_string on the double itself would
// print six decimals.
std::string whole(double v) { return std::to_string(std::lround(v)); }
}  // namespace

obj_logo::obj_logo() {
    sprite = rt::game().sprite("spr_logo");
    collide_with<obj_logo>();
}

void obj_logo::on_create() {
    rt::game().services().set_default_cursor();
    alpha = 0;
    paso = 0;
    alarm[0] = 1;
    state().volumen = 0;
}

bool obj_logo::is_black_fade() const { return sprite && sprite == rt::game().sprite("spr_negro"); }

void obj_logo::on_timer(int index) {
    // The alarm is set again only for the jittering logo, so in other roles it fires once and
    // stops.
    if (index != 0 || depth != kJitter) return;
    rt::Random& r = rt::game().random();
    xscale = r.choose({1.83, 1.81, 1.82, 1.8, 1.79, 1.78, 1.77});
    yscale = xscale;
    alarm[0] = r.choose({2, 3, 4, 5});
}

void obj_logo::on_step() {
    rt::Game& game = rt::game();
    if (is_black_fade()) {
        double& opacity = Instance::alpha;
        // From 0, steps of 0.02 reach full black after 50 steps; the step after that changes the
        // screen.
        if (opacity < 1 && !near(opacity, 1))
            opacity += 0.02;
        else
            game.goto_next_screen();
    }
    GameState& g = state();
    if (g.volumen < 1 && !near(g.volumen, 1)) g.volumen += 0.005;
    game.audio().set_master_gain(g.volumen);
}

void obj_logo::on_collision(rt::Instance& other) {
    if (depth != kReflection || other.depth != kJitter) return;
    xscale = other.xscale;
    // The reflection copies the jitter upside down at half height: a scale of 1.8 gives -0.9.
    yscale = -0.5 * other.yscale;
}

void obj_logo::tap() {
    if (depth != kTapWaiting) return;
    rt::Game& game = rt::game();
    obj_logo& fade = game.create<obj_logo>(0, 0);
    fade.depth = kBlackFade;
    // Must name Instance::alpha: plain `alpha` would set the text opacity and leave the fade's own
    // untouched.
    fade.Instance::alpha = 0;
    fade.xscale = fade.yscale = 20;
    fade.sprite = game.sprite("spr_negro");
    // Leaving kTapWaiting makes later taps return early, so one handler creates a single fade.
    depth = kTapDone;
}

void obj_logo::on_release_anywhere() { tap(); }

void obj_logo::on_key_released(int code) {
    if (code == rt::key::Enter) tap();
}

void obj_logo::on_draw_screen() {
    if (depth <= 1) return;
    // This state is left in force: the title texts drawn after it use it.
    rt::Game& game = rt::game();
    rt::Draw& d = game.draw();
    set_caption_style();
    // The texts go dark with the fade to black, so its last frame is black.
    double faded = 0;
    game.each<obj_logo>([&](obj_logo& l) {
        if (l.is_black_fade()) faded = std::max(faded, l.Instance::alpha);
    });
    // The two opacities multiply: texts at 0.8 under a half-finished fade are drawn at 0.8 * 0.5 =
    // 0.4.
    d.set_alpha(alpha * (1 - std::min(faded, 1.0)));
    if (paso == 0) {
        if (alpha > 0.5)
            alpha = hundredths(alpha - 0.01);
        else
            paso = 1;
    }
    // Not an else: at 0.5 the first block only flips paso, and this one raises alpha to 0.51 in
    // the same draw. A new handler starts at 0 and so begins by rising.
    if (paso == 1) {
        if (alpha < 1)
            alpha = hundredths(alpha + 0.01);
        else
            paso = 0;
    }
}

void obj_logo::on_draw() {
    rt::Game& game = rt::game();
    rt::Draw& d = game.draw();
    d.set_font("Down_Hill");
    d.set_halign(rt::HAlign::Left);
    d.set_valign(rt::VAlign::Top);
    draw_text_outline(1700, 800, "FPS: " + whole(game.fps()), 1, 0, 30, 0.5, 0.5, 0);
    draw_text_outline(1700, 900, "REAL: " + whole(game.fps_real()), 1, 0, 30, 0.5, 0.5, 0);
    draw_text_outline(1700, 1000, "SPEED: " + whole(game.rate()), 1, 0, 30, 0.5, 0.5, 0);
    // This override replaces the inherited drawing, so the base is called for it after the texts.
    Instance::on_draw();
}

}  // namespace zv
