// The covers and the game-mode button: press animation and action both wait
// for a clear fader, and either pointer button's release is taken.
#include <gtest/gtest.h>

#include "core/state.h"
#include "menu_support.h"
#include "screens/obj_gamemodes.h"
#include "screens/obj_portadas.h"
#include "screens/obj_portadas_2.h"

namespace {

// One row per pressable type, so that the same tests run on all of them. The two function pointers
// hide the concrete type: find fetches the instance from the game, and press gives access to its
// animation state.
struct Gated {
    const char* screen;
    const char* type;
    int delay;  // steps from an accepted release to the action
    rt::Instance* (*find)(rt::Game&);
    zv::PressAnimation* (*press)(rt::Instance&);
};

// Builds a row for T. The lambdas capture nothing, so they convert to plain function pointers, and
// T must derive from PressAnimation for the second one to compile.
template <class T>
Gated gated(const char* screen, const char* type, int delay) {
    return {screen, type, delay, [](rt::Game& g) -> rt::Instance* { return g.first<T>(); },
            [](rt::Instance& i) -> zv::PressAnimation* { return i.as<T>(); }};
}

const Gated kGated[] = {
    gated<zv::obj_portadas_2>("rm_Albunes", "obj_portadas_2", 20),
    gated<zv::obj_portadas>("rm_menu", "obj_portadas", 20),
    gated<zv::obj_gamemodes>("rm_menu", "obj_gamemodes", 1),
};

TEST(GatedPress, NeitherHoldNorReleaseActsBeforeTheFaderClears) {
    for (const Gated& c : kGated) {
        SCOPED_TRACE(c.type);
        zvtest::Harness h;
        h.enter(c.screen);
        rt::Instance& b = *c.find(h.game());
        auto& in = h.game().input();
        for (auto button : {rt::PointerButton::Primary, rt::PointerButton::Secondary}) {
            in.pointer_down(button, b.x, b.y);
            // Each button takes three steps of holding and one for the release, eight in all for
            // the two. The album cover still refuses releases for at least nineteen steps after
            // entry, so the gate stays shut throughout.
            h.step(3);
            EXPECT_EQ(c.press(b)->paso, 0);
            EXPECT_EQ(c.press(b)->ahora, 1);
            in.pointer_up(button, b.x, b.y);
            h.step();
            EXPECT_EQ(c.press(b)->paso, 0);
            EXPECT_EQ(b.alarm[0], rt::Instance::kTimerIdle);
        }
        EXPECT_EQ(zv::state().negrito, 0);
    }
}

TEST(GatedPress, SecondaryReleaseIsTakenLikeThePrimary) {
    for (const Gated& c : kGated) {
        SCOPED_TRACE(c.type);
        zvtest::Harness h;
        menutest::enter_clear(h, c.screen);
        rt::Instance& b = *c.find(h.game());
        menutest::tap(h, b, rt::PointerButton::Secondary);
        EXPECT_EQ(c.press(b)->paso, 4);
        // Set after this step's timers ran, so still at its full count.
        EXPECT_EQ(b.alarm[0], c.delay);
    }
}

TEST(GatedPress, APressHeldWhenTheGateClosesKeepsItsLookThroughALeave) {
    for (const Gated& c : kGated) {
        SCOPED_TRACE(c.type);
        zvtest::Harness h;
        menutest::enter_clear(h, c.screen);
        rt::Instance& b = *c.find(h.game());
        auto& in = h.game().input();
        in.pointer_down(rt::PointerButton::Primary, b.x, b.y);
        // Long enough for the press animation to reach its held stage, paso 3, whose scale is then
        // kept for comparison.
        h.step(30);
        ASSERT_EQ(c.press(b)->paso, 3);
        const double held = b.xscale;
        // Sends the fader towards black by hand, as an accepted release would, while the pointer
        // is still down on the button.
        zv::state().negrito = 1;
        h.step(2);
        ASSERT_FALSE(zv::fader_clear());
        in.pointer_move(5, 5);
        h.step(10);
        // The leave is noticed, since ahora drops to 0, but the look does not change while the
        // gate is closed.
        EXPECT_EQ(c.press(b)->paso, 3);
        EXPECT_EQ(c.press(b)->ahora, 0);
        EXPECT_EQ(b.xscale, held);
        // Once clear again, coming back and leaving springs it back.
        zv::state().negrito = 0;
        // Gives the fader time to clear. The pointer is already outside by then, so it has to come
        // back in before it can leave again and set off the spring back.
        h.step(25);
        in.pointer_move(b.x, b.y);
        h.step();
        in.pointer_move(5, 5);
        h.step();
        EXPECT_EQ(c.press(b)->paso, 4);
        EXPECT_EQ(c.press(b)->ahora, 1);
    }
}

}  // namespace
