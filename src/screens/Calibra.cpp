/*
 * Shows a button whose primary release opens a text dialog holding the current calibration. The
 * answer arrives later in on_dialog_reply, which matches it by the id kept in msg. A reply that
 * parses goes into the shared game state and then into the ini file; a refused one leaves both as
 * they were.
 */
#include "screens/Calibra.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/game_start.h"
#include "core/obj_negro.h"
#include "core/state.h"

namespace zv {

std::optional<double> parse_calibration(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    const std::string body = text.substr(first, last - first + 1);
    const char* begin = body.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // The number must reach the terminator: "60 fps" stops at the space and is refused, and "abc"
    // leaves `end` at `begin`. Outer blanks were cut beforehand, so "60 " still passes.
    if (end == begin || *end != '\0') return std::nullopt;
    if (!calibration_playable(v)) return std::nullopt;
    return v;
}

std::string calibration_text(double calibration) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, calibration);
    // to_chars writes no terminator, so the string's end comes from r.ptr.
    return std::string(buf, r.ptr);
}

Calibra::Calibra() { sprite = rt::game().sprite("spr_calibra"); }

void Calibra::on_create() {
    ahora = 1;
    paso = 0;
    xscale = yscale = 0.85;
    frame_speed = 0;
}

void Calibra::on_step() {
    press_step(*this);
    yscale = xscale;
}

void Calibra::on_pointer_held(rt::PointerButton) {
    if (fader_clear()) press_held();
}

void Calibra::on_pointer_leave() {
    if (fader_clear()) press_leave();
}

void Calibra::on_pointer_released(rt::PointerButton b) {
    if (b != rt::PointerButton::Primary) return;
    if (fader_clear()) press_release();
    // The dialog opens even while the fader is not clear; only the animation waits for it.
    msg = rt::game().services().show_text_dialog(kCaption, calibration_text(state().calibration));
}

void Calibra::on_dialog_reply(int id, bool ok, const std::string& text) {
    // Opening another dialog overwrites msg, so a late answer to an earlier one is dropped here,
    // as is a cancelled or empty one.
    if (!msg || id != *msg || !ok || text.empty()) return;
    const std::optional<double> value = parse_calibration(text);
    if (!value) return;
    GameState& g = state();
    g.calibration = *value;
    g.calibration_refused = false;
    rt::IniStore& ini = rt::game().ini();
    ini.open(kDataFile);
    ini.write_real(kDataSection, "calibration", g.calibration);
    ini.close();
}

void Calibra::on_draw_screen() {
    rt::game().draw().sprite(sprite, frame_index(), x, y, xscale, yscale, angle, tint, alpha);
}

}  // namespace zv
