#pragma once
#include <string>

#include "runtime/types.h"

namespace zv {

// Down_Hill, centred both ways on its point, white: the look of every caption and label.
void set_caption_style();

// A text with `copies` copies in the outline colour around it, each offset by
// `width` at 45 degrees, 45 + 360/copies and so on, then the text itself in
// the current colour.
void draw_text_outline(double x, double y, const std::string& text, double width,
                       rt::Color outline_color, int copies, double xscale, double yscale,
                       double angle);

}  // namespace zv
