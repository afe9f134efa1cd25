#include "level/niveles.h"

#include "core/obj_negro.h"
#include "core/state.h"
#include "level/Touch_Tecla.h"
#include "level/obj_background.h"
#include "level/obj_divisor.h"
#include "level/obj_gg.h"
#include "level/obj_life_start.h"
#include "level/obj_linea.h"
#include "level/obj_linea_2.h"
#include "level/obj_ojo.h"
#include "level/obj_pause.h"
#include "level/obj_pause_buttons.h"
#include "level/obj_prueba_lvl.h"
#include "level/obj_vida.h"
#include "screens/obj_controller_brightness_contrast.h"

namespace zv {

namespace {

// Three values by difficulty; any other difficulty text sets nothing.
template <class F>
void by_difficulty(F&& set, double easy, double hard, double insane) {
    const std::string& d = state().dificultad;
    if (d == "EASY") set(easy);
    if (d == "HARD") set(hard);
    if (d == "INSANE") set(insane);
}

// The regions start below the top band, where the pause icon (screen y 16 to
// 84) and the life bar sit: a tap on the icon must fire no lane.
constexpr double kTouchTop = 120;

rt::Placement touch_region(int code, double easy, double hard, double insane) {
    return rt::place<Touch_Tecla>(0, kTouchTop, std::nullopt, [=](Touch_Tecla& t) {
        t.vk_keys = {code};
        by_difficulty([&](double v) { t.x = v; }, easy, hard, insane);
        by_difficulty([&](double v) { t.xscale = v; }, 2.66, 2, 1.6);
    });
}

// A divider the difficulty has no place for removes itself.
constexpr double kNone = -1;
rt::Placement divider(double easy, double hard, double insane) {
    return rt::place<obj_divisor>(0, 0, std::nullopt, [=](obj_divisor& d) {
        by_difficulty(
            [&](double v) {
                if (v == kNone)
                    rt::game().destroy(d);
                else
                    d.x = v;
            },
            easy, hard, insane);
    });
}

rt::Placement pause_button(int boton) {
    return rt::place<obj_pause_buttons>(360, 0, kPauseMenuDepth,
                                        [boton](obj_pause_buttons& b) { b.boton = boton; });
}

}  // namespace

rt::ScreenDef Niveles_screen() {
    rt::ScreenDef d;
    d.name = "Niveles";
    d.rate = 900;
    d.background = rt::make_color(50, 50, 255);
    d.placements = {
        touch_region(rt::key::J, 480, 360, 288),  // 0
        touch_region(rt::key::L, 960, 720, 576),  // 1
        touch_region(rt::key::S, 240, 180, 144),  // 2
        touch_region(rt::key::A, 0, 0, 0),        // 3
        touch_region(rt::key::K, 720, 540, 432),  // 4
        // 5: started so that each note's best window is centred on its sound.
        rt::place<obj_linea>(360, kHitLineStartY, -1, [](obj_linea& l) { l.xd = 2; }),
        pause_button(1),  // 6
        pause_button(2),  // 7
        pause_button(3),  // 8
        rt::place<obj_life_start>(0, 0, std::nullopt,
                                  [](obj_life_start&) { state().vida = 100; }),  // 9
        divider(240, 180, 144),                                                  // 10
        divider(480, 360, 288),                                                  // 11
        divider(kNone, 540, 432),                                                // 12
        divider(kNone, kNone, 576),                                              // 13
        // Far outside the band the hit line reactivates, so a pause holds it.
        rt::place<obj_prueba_lvl>(-10000, -10000),
        rt::place<obj_negro>(0, 0),
        rt::place<obj_ojo>(360, 1100, std::nullopt, [](obj_ojo& o) { o.visible = false; }),
        rt::place<obj_background>(360, 1115, 100),
        rt::place<obj_vida>(60, 60),
        rt::place<obj_linea_2>(360, 0),
        rt::place<obj_pause>(50, 1850),
        rt::place<obj_gg>(0, 0, kOverlayDepth),
        rt::place<obj_controller_brightness_contrast>(0, 0),
    };
    d.setup = [] {
        rt::Game& game = rt::game();
        GameState& g = state();
        g.negrito = 0;
        g.puntaje = 0;
        game.set_background(rt::make_color(50, 50, 255));
        game.set_rate(900);
        game.view_follow(rt::type_id<obj_ojo>());
    };
    return d;
}

}  // namespace zv
