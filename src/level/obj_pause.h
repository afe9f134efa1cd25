#pragma once
// The pause button in the top right-hand corner; Escape, Backspace and the
// operating system's pause act the same.
#include "runtime/game.h"

namespace zv {

class obj_pause : public rt::Object<obj_pause> {
public:
    static constexpr const char* type_name = "obj_pause";
    obj_pause();
    void on_create() override;
    void on_begin_step() override;
    void on_pointer_released(rt::PointerButton b) override;
    void on_key_released(int code) override;
    void on_timer(int index) override;
    void on_draw_screen() override;

private:
    bool may_pause() const;
    void request_pause();
};

// The song's music, the sound of asset `menu_song`.
const rt::SoundAsset* song_music();

}  // namespace zv
