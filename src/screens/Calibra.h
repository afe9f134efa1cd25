#pragma once
// The calibration button: asks for the number of time units per second in
// a text dialog and saves an answer that is a number above zero.
#include <optional>
#include <string>

#include "core/press_animation.h"
#include "runtime/game.h"

namespace zv {

class Calibra : public rt::Object<Calibra>, public PressAnimation {
public:
    static constexpr const char* type_name = "Calibra";
    static constexpr const char* kCaption = "FPS Game";

    Calibra();
    void on_create() override;
    void on_step() override;
    void on_pointer_held(rt::PointerButton b) override;
    void on_pointer_leave() override;
    void on_pointer_released(rt::PointerButton b) override;
    void on_dialog_reply(int id, bool ok, const std::string& text) override;
    void on_draw_screen() override;

    std::optional<int> msg;  // the dialog opened last
};

// The calibration a reply states, or nothing when the reply is not wholly a
// number above zero: with such a value the level would stand still or run
// backwards.
std::optional<double> parse_calibration(const std::string& text);
// A calibration as the dialog shows it: "60", "59.94".
std::string calibration_text(double calibration);

}  // namespace zv
