// The title screen and the two menus, laid out for a 720 x 1600 portrait
// screen. Placement order is creation order, which is handler order within a
// phase: the arrows come before the fader, so that in the step in which an
// arrow changes the level the fader already sees the new level's music.
#include "screens/screens.h"

#include "core/game_start.h"
#include "core/obj_negro.h"
#include "core/state.h"
#include "level/obj_linea.h"
#include "screens/Calibra.h"
#include "screens/obj_button.h"
#include "screens/obj_controller_brightness_contrast.h"
#include "screens/obj_deco_gamemode_2.h"
#include "screens/obj_esquina.h"
#include "screens/obj_flecha.h"
#include "screens/obj_gamemodes.h"
#include "screens/obj_logo.h"
#include "screens/obj_portadas.h"
#include "screens/obj_portadas_2.h"

namespace zv {

namespace {

// Drawing depths: world pictures first, captions before the buttons so the
// buttons' labels are drawn in the captions' centred alignment, the fader
// (-100) over all of it.
constexpr int kDepthDecoration = 20;
constexpr int kDepthCaption = 10;
constexpr int kDepthCover = 5;
constexpr int kDepthButton = 0;

// The album title and the song title banners; the difficulty banner; the
// "Select Album to Play" banner. Their texts are drawn at these heights.
constexpr double kTopBannerY = 45;
constexpr double kDifficultyBannerY = 165;
// High enough that the descenders of "Select Album to Play" stay on screen.
constexpr double kBottomBannerY = 1530;

rt::Placement link_button(double x, double y, int frame, const char* url) {
    return rt::place<obj_button>(x, y, kDepthButton, [frame, url](obj_button& b) {
        b.buton = obj_button::kLink;
        b.frame = frame;
        b.url = url;
    });
}

rt::Placement arrow(double x, double y, int frame) {
    return rt::place<obj_flecha>(x, y, kDepthCover, [frame](obj_flecha& f) { f.frame = frame; });
}

rt::Placement caption(double x, double y, int xd) {
    return rt::place<obj_linea>(x, y, kDepthCaption, [xd](obj_linea& l) { l.xd = xd; });
}

void menu_setup_common() {
    // Both menus start their own music, so the previous screen's goes.
    rt::game().audio().stop_all();
    ads_load();
    rt::game().set_rate(60);
}

}  // namespace

rt::ScreenDef rm_valores_screen() {
    rt::ScreenDef d;
    d.name = "rm_valores";
    d.rate = 60;
    d.placements = {
        rt::place<obj_logo>(360, 720, 0, [](obj_logo& l) { l.depth -= 1; }),
        // Overlapping the logo's lower edge, so it keeps following it.
        rt::place<obj_logo>(360, 935, 0),
        // Off the view: it only listens for the tap and sets the text style.
        rt::place<obj_logo>(-1000, -1000, 0, [](obj_logo& l) { l.depth = obj_logo::kTapWaiting; }),
        rt::place<obj_controller_brightness_contrast>(0, 0, 1),
    };
    d.setup = [] {
        Game_Start();
        rt::game().set_rate(60);
    };
    return d;
}

rt::ScreenDef rm_Albunes_screen() {
    rt::ScreenDef d;
    d.name = "rm_Albunes";
    d.rate = 60;
    d.placements = {
        // Before the arrows: it starts the menu music and zeroes the gain in
        // the same step, before they apply it; after them, the music would
        // sound for a step at the gain the last screen left.
        rt::place<obj_negro>(0, 0),
        rt::place<obj_portadas_2>(360, 580, kDepthCover,
                                  [](obj_portadas_2& c) {
                                      c.buton = 4;
                                      c.frame = 0;
                                  }),
        caption(360, kBottomBannerY, 5),
        caption(360, kTopBannerY, 4),
        link_button(135, 1240, 1, ZORVANE_LINK_SOCIAL_1),
        link_button(285, 1240, 0, ZORVANE_LINK_STORE),
        link_button(435, 1240, 6, ZORVANE_LINK_VIDEO),
        arrow(530, 960, obj_flecha::kNextFrame),
        link_button(585, 1240, 5, ZORVANE_LINK_SOCIAL_2),
        arrow(190, 960, obj_flecha::kPreviousFrame),
    };
    d.setup = [] {
        state().negrito = 0;
        menu_setup_common();
    };
    return d;
}

rt::ScreenDef rm_menu_screen() {
    rt::ScreenDef d;
    d.name = "rm_menu";
    d.rate = 60;
    constexpr double kCoverY = 530;
    constexpr double kRowY = 890;        // arrows and the difficulty button
    constexpr double kSettingsY = 1175;  // game mode and calibration
    constexpr double kLinksY = 1390;     // back and links
    constexpr double kBracketLeft = 80, kBracketReach = 290;
    d.placements = {
        rt::place<obj_portadas>(360, kCoverY, kDepthCover,
                                [](obj_portadas& c) {
                                    c.buton = 4;
                                    c.frame = 0;
                                }),
        caption(360, kDifficultyBannerY, 0),
        caption(360, kTopBannerY, 1),
        rt::place<obj_button>(130, kLinksY, kDepthButton,
                              [](obj_button& b) {
                                  b.buton = obj_button::kBack;
                                  b.frame = 4;
                              }),
        arrow(590, kRowY, obj_flecha::kNextFrame),
        rt::place<obj_button>(360, kRowY, kDepthButton,
                              [](obj_button& b) {
                                  b.buton = obj_button::kDifficulty;
                                  b.frame = 7;
                              }),
        link_button(360, kLinksY, 1, ZORVANE_LINK_SOCIAL_1),
        link_button(590, kLinksY, 6, ZORVANE_LINK_VIDEO),
        arrow(130, kRowY, obj_flecha::kPreviousFrame),
        // The settings row under a grey ornament, and corner brackets
        // framing the cover.
        rt::place<obj_deco_gamemode_2>(360, 1045, kDepthDecoration,
                                       [](obj_deco_gamemode_2& o) { o.xscale = o.yscale = 0.7; }),
        rt::place<obj_gamemodes>(260, kSettingsY, kDepthButton),
        rt::place<Calibra>(495, kSettingsY, kDepthButton),
        // Clear of the cover at its largest (1.03 while pressed).
        rt::place<obj_esquina>(kBracketLeft, kCoverY - kBracketReach, kDepthDecoration),
        rt::place<obj_esquina>(720 - kBracketLeft, kCoverY - kBracketReach, kDepthDecoration,
                               [](obj_esquina& e) { e.xscale = -1; }),
        rt::place<obj_esquina>(kBracketLeft, kCoverY + kBracketReach, kDepthDecoration,
                               [](obj_esquina& e) { e.yscale = -1; }),
        rt::place<obj_esquina>(720 - kBracketLeft, kCoverY + kBracketReach, kDepthDecoration,
                               [](obj_esquina& e) { e.xscale = e.yscale = -1; }),
        rt::place<obj_negro>(0, 0),
    };
    d.setup = [] {
        state().negrito = 0;
        menu_setup_common();
    };
    return d;
}

}  // namespace zv
