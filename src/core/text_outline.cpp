/*
 * Sets the shared caption look and draws outlined text by repeating it around a circle. The main
 * text uses whatever colour is current, so set_caption_style or another colour choice comes first.
 */
#include "core/text_outline.h"

#include <cmath>
#include <numbers>

#include "runtime/game.h"

namespace zv {

void set_caption_style() {
    rt::Draw& d = rt::game().draw();
    d.set_font("Down_Hill");
    d.set_halign(rt::HAlign::Center);
    d.set_valign(rt::VAlign::Middle);
    d.set_color(rt::kWhite);
}

void draw_text_outline(double x, double y, const std::string& text, double width,
                       rt::Color outline_color, int copies, double xscale, double yscale,
                       double angle) {
    rt::Draw& d = rt::game().draw();
    if (d.discarding()) return;  // nothing shown, and the state ends as it began
    const rt::Color remembered = d.color();
    d.set_color(outline_color);
    // The clamp avoids a division by zero; 4 copies give 90, so they sit at 45, 135, 225 and 315
    // degrees.
    const double step = 360.0 / std::max(copies, 1);
    for (int k = 0; k < copies; ++k) {
        const double a = (45.0 + k * step) * std::numbers::pi / 180.0;
        d.text(x + width * std::cos(a), y - width * std::sin(a), text, xscale, yscale, angle);
    }
    // The text goes last, in the caller's colour, to cover the copies' overlap.
    d.set_color(remembered);
    d.text(x, y, text, xscale, yscale, angle);
}

}  // namespace zv
