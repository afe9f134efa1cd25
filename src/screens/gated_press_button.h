#pragma once
// A button whose press animation and action both wait for a clear fader, and
// which takes releases of either pointer button: the covers and the game-mode
// button. The type supplies what an accepted release starts.
#include "core/obj_negro.h"
#include "core/press_animation.h"
#include "core/state.h"
#include "runtime/game.h"

namespace zv {

template <class T>
class GatedPressButton : public rt::Object<T>, public PressAnimation {
public:
    void on_pointer_held(rt::PointerButton) override {
        if (fader_clear()) press_held();
    }
    void on_pointer_leave() override {
        if (fader_clear()) press_leave();
    }
    void on_pointer_released(rt::PointerButton) override {
        if (!fader_clear()) return;
        press_release();
        accepted_release();
    }

protected:
    // After the animation's release, with the fader clear.
    virtual void accepted_release() = 0;
    // The animation's step, untimed, then the frame the button shows.
    void press_step_showing(double shown_frame) {
        press_step(*this);
        this->yscale = this->xscale;
        this->frame = shown_frame;
    }
};

// The album and song covers: the album's picture, made at scale 1; an accepted
// release fades to black and runs the cover's action 20 steps later.
template <class T>
class Cover : public GatedPressButton<T> {
public:
    Cover() { this->sprite = rt::game().sprite("spr_cover"); }
    void on_create() override {
        this->ahora = 1;
        this->paso = 0;
        this->lal = 0;
        this->xscale = this->yscale = 1;
        this->frame_speed = 0;
    }
    void on_step() override { this->press_step_showing(state().Albun - 1); }

    int buton = 0;  // 4: the cover role

protected:
    static constexpr int kCoverRole = 4;
    void accepted_release() override {
        if (this->lal == 0) state().negrito = 1;
        this->alarm[0] = 20;
    }
};

}  // namespace zv
