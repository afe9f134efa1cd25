/*
 * Appends each call made on the recorder to calls_ as a DrawCall, and replay turns one entry back
 * into the matching call on another renderer. The kind decides which fields carry meaning, so a
 * recording method and its case in replay must agree on them. Entries have to be replayed in
 * order, because target and shader changes act on what follows. Assets are held by pointer, while
 * names, text and uniform values are copied.
 */
#include "runtime/draw_list.h"

namespace rt {

// The target is both recorded as an entry and remembered, so that later drawing entries say by
// themselves where they went. replay does not read it from those; it relies on the Target entries.
void DrawRecorder::set_target(int surface) {
    target_ = surface;
    DrawCall c;
    c.kind = DrawCall::Kind::Target;
    c.target = surface;
    calls_.push_back(c);
}

void DrawRecorder::clear(Color color, double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Clear;
    c.color = color;
    c.alpha = alpha;
    c.target = target_;
    calls_.push_back(c);
}

void DrawRecorder::draw_sprite(const Sprite& sprite, int frame, double x, double y, double xscale,
                               double yscale, double angle_deg, Color tint, double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Sprite;
    c.name = sprite.name;
    c.sprite = &sprite;
    c.frame = frame;
    c.x = x, c.y = y, c.xscale = xscale, c.yscale = yscale, c.angle = angle_deg;
    c.color = tint, c.alpha = alpha, c.target = target_;
    calls_.push_back(std::move(c));
}

void DrawRecorder::draw_text(const FontAsset& font, const std::string& text, double x, double y,
                             double xscale, double yscale, double angle_deg, HAlign halign,
                             VAlign valign, Color color, double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Text;
    c.name = font.name;
    c.font = &font;
    c.text = text;
    c.x = x, c.y = y, c.xscale = xscale, c.yscale = yscale, c.angle = angle_deg;
    c.halign = halign, c.valign = valign, c.color = color, c.alpha = alpha, c.target = target_;
    calls_.push_back(std::move(c));
}

void DrawRecorder::draw_rect(double x1, double y1, double x2, double y2, Color color, double alpha,
                             bool outline) {
    DrawCall c;
    c.kind = DrawCall::Kind::Rect;
    // The second pair is the opposite corner, not a width and height.
    c.x = x1, c.y = y1, c.x2 = x2, c.y2 = y2, c.color = color, c.alpha = alpha;
    c.outline = outline, c.target = target_;
    calls_.push_back(c);
}

void DrawRecorder::draw_surface(int id, double x, double y, Color tint, double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Surface;
    // The id of the surface being drawn travels in frame, because target already holds the surface
    // drawn into.
    c.frame = id;
    c.x = x, c.y = y, c.color = tint, c.alpha = alpha, c.target = target_;
    calls_.push_back(c);
}

bool DrawRecorder::shader_set(const ShaderAsset& shader) {
    DrawCall c;
    c.kind = DrawCall::Kind::Shader;
    c.name = shader.name;
    c.shader = &shader;
    calls_.push_back(std::move(c));
    // The answer comes from shader_usable, since recording sets no shader on a real renderer. A
    // false here still leaves the entry in the list.
    return shader_usable(shader);
}

void DrawRecorder::shader_uniform(const std::string& name, const float* values, int count) {
    DrawCall c;
    c.kind = DrawCall::Kind::Uniform;
    c.name = name;
    // The values must be copied, as the caller's array may be gone by the time of replay: Draw
    // passes the address of a local.
    c.values.assign(values, values + count);
    calls_.push_back(std::move(c));
}

void DrawRecorder::shader_reset() {
    DrawCall c;
    c.kind = DrawCall::Kind::ShaderReset;
    calls_.push_back(c);
}

// surface_of is called for drawn surfaces and for targets other than 0, so it must hold a function
// whenever such entries can occur.
void replay(const DrawCall& c, Renderer& to, const std::function<int(int)>& surface_of) {
    using K = DrawCall::Kind;
    switch (c.kind) {
        case K::Sprite:
            // An entry without its asset pointer is skipped; the name alone is not enough to draw
            // from.
            if (c.sprite)
                to.draw_sprite(*c.sprite, c.frame, c.x, c.y, c.xscale, c.yscale, c.angle, c.color,
                               c.alpha);
            break;
        case K::Text:
            if (c.font)
                to.draw_text(*c.font, c.text, c.x, c.y, c.xscale, c.yscale, c.angle, c.halign,
                             c.valign, c.color, c.alpha);
            break;
        case K::Rect:
            to.draw_rect(c.x, c.y, c.x2, c.y2, c.color, c.alpha, c.outline);
            break;
        case K::Surface:
            to.draw_surface(surface_of(c.frame), c.x, c.y, c.color, c.alpha);
            break;
        case K::Clear:
            to.clear(c.color, c.alpha);
            break;
        case K::Target:
            // 0 is the screen layer in both numberings and bypasses surface_of, while a recorded
            // target 3 becomes whatever surface_of(3) returns.
            to.set_target(c.target == 0 ? 0 : surface_of(c.target));
            break;
        case K::Shader:
            if (c.shader) to.shader_set(*c.shader);
            break;
        case K::Uniform:
            to.shader_uniform(c.name, c.values.data(), static_cast<int>(c.values.size()));
            break;
        case K::ShaderReset:
            to.shader_reset();
            break;
        // Naming these kinds instead of using a default lets a compiler that checks enum switches
        // point out a newly added kind.
        case K::FrameBegin:
        case K::SurfaceCreate:
        case K::SurfaceFree:
        case K::SurfacesLost:
        case K::ContextLost:
            break;  // the deferring renderer's own business
    }
}

}  // namespace rt
