#include "platform/headless/recording_renderer.h"

namespace rt {

void RecordingRenderer::begin_frame(Color background) {
    current_.clear();
    target_ = 0;
    background_ = background;
}

void RecordingRenderer::end_frame() {
    last_.swap(current_);
    current_.clear();
    ++frames_;
}

std::vector<DrawCall> RecordingRenderer::last_frame(DrawCall::Kind k) const {
    std::vector<DrawCall> out;
    for (const auto& c : last_)
        if (c.kind == k) out.push_back(c);
    return out;
}

int RecordingRenderer::surface_create(int width, int height) {
    const int id = next_surface_++;
    surfaces_[id] = {width, height};
    return id;
}

void RecordingRenderer::set_target(int surface) {
    target_ = surface;
    DrawCall c;
    c.kind = DrawCall::Kind::Target;
    c.target = surface;
    current_.push_back(c);
}

void RecordingRenderer::clear(Color color, double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Clear;
    c.color = color;
    c.alpha = alpha;
    c.target = target_;
    current_.push_back(c);
}

void RecordingRenderer::draw_sprite(const Sprite& sprite, int frame, double x, double y,
                                    double xscale, double yscale, double angle_deg, Color tint,
                                    double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Sprite;
    c.name = sprite.name;
    c.frame = frame;
    c.x = x, c.y = y, c.xscale = xscale, c.yscale = yscale, c.angle = angle_deg;
    c.color = tint, c.alpha = alpha, c.target = target_;
    current_.push_back(std::move(c));
}

void RecordingRenderer::draw_text(const FontAsset& font, const std::string& text, double x,
                                  double y, double xscale, double yscale, double angle_deg,
                                  HAlign halign, VAlign valign, Color color, double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Text;
    c.name = font.name;
    c.text = text;
    c.x = x, c.y = y, c.xscale = xscale, c.yscale = yscale, c.angle = angle_deg;
    c.halign = halign, c.valign = valign, c.color = color, c.alpha = alpha, c.target = target_;
    current_.push_back(std::move(c));
}

void RecordingRenderer::draw_rect(double x1, double y1, double x2, double y2, Color color,
                                  double alpha, bool outline) {
    DrawCall c;
    c.kind = DrawCall::Kind::Rect;
    c.x = x1, c.y = y1, c.x2 = x2, c.y2 = y2, c.color = color, c.alpha = alpha;
    c.outline = outline, c.target = target_;
    current_.push_back(c);
}

void RecordingRenderer::draw_surface(int id, double x, double y, Color tint, double alpha) {
    DrawCall c;
    c.kind = DrawCall::Kind::Surface;
    c.frame = id;
    c.x = x, c.y = y, c.color = tint, c.alpha = alpha, c.target = target_;
    current_.push_back(c);
}

bool RecordingRenderer::shader_set(const ShaderAsset& shader) {
    DrawCall c;
    c.kind = DrawCall::Kind::Shader;
    c.name = shader.name;
    current_.push_back(std::move(c));
    return true;
}

void RecordingRenderer::shader_uniform(const std::string& name, const float* values, int count) {
    DrawCall c;
    c.kind = DrawCall::Kind::Uniform;
    c.name = name;
    c.values.assign(values, values + count);
    current_.push_back(std::move(c));
}

void RecordingRenderer::shader_reset() { DrawCall c;
    c.kind = DrawCall::Kind::ShaderReset;
    current_.push_back(c); }

}  // namespace rt
