#include "platform/sdl/gl/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace rt {

namespace {

std::uint8_t to_byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

void place_box(double ox, double oy, double w, double h, double x, double y, double xscale,
               double yscale, double angle_deg, float (&xy)[8]) {
    const double rad = angle_deg * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double px[4] = {ox, ox + w, ox + w, ox};
    const double py[4] = {oy, oy, oy + h, oy + h};
    for (int k = 0; k < 4; ++k) {
        const double dx = px[k] * xscale, dy = py[k] * yscale;
        xy[2 * k] = static_cast<float>(x + dx * c + dy * s);
        xy[2 * k + 1] = static_cast<float>(y - dx * s + dy * c);
    }
}

bool SpriteBatch::init() {
    gl_.GenBuffers(1, &vbo_);
    return vbo_ != 0;
}

void SpriteBatch::release() {
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    forget();
}

void SpriteBatch::forget() {
    vertices_.clear();
    vbo_ = 0;
    texture_ = 0;
    program_ = nullptr;
    nearest_set_.clear();
    gl_blending_ = true;
}

void SpriteBatch::set_program(Program* program) {
    if (program == program_) return;
    flush();
    program_ = program;
}

void SpriteBatch::set_replacing(bool replacing) {
    if (replacing == replacing_) return;
    flush();
    replacing_ = replacing;
}

bool SpriteBatch::texel_exact(const Texture& t, const float (&xy)[8], float u0, float v0, float u1,
                              float v1) {
    // Upright (mirrored is fine), on whole pixels, one texel per pixel.
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    return same(xy[1], xy[3]) && same(xy[5], xy[7]) && same(xy[0], xy[6]) && same(xy[2], xy[4]) &&
           whole(xy[0]) && whole(xy[1]) && whole(xy[2]) && whole(xy[5]) &&
           same(std::abs(xy[2] - xy[0]), std::abs(u1 - u0) * static_cast<float>(t.width)) &&
           same(std::abs(xy[5] - xy[1]), std::abs(v1 - v0) * static_cast<float>(t.height)) &&
           whole(u0 * static_cast<float>(t.width)) && whole(v0 * static_cast<float>(t.height));
}

void SpriteBatch::set_target_size(int width, int height, bool window) {
    flush();
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    projection_[0] = 2.0f / static_cast<float>(width);
    projection_[1] = (window ? -2.0f : 2.0f) / static_cast<float>(height);
    projection_[2] = -1;
    projection_[3] = window ? 1.0f : -1.0f;
}

void SpriteBatch::add(const Texture& texture, const float (&xy)[8], float u0, float v0, float u1,
                      float v1, Color color, double alpha) {
    const std::uint8_t a = to_byte(alpha);
    if (a == 0) return;
    const float left = std::min({xy[0], xy[2], xy[4], xy[6]}),
                right = std::max({xy[0], xy[2], xy[4], xy[6]}),
                top = std::min({xy[1], xy[3], xy[5], xy[7]}),
                bottom = std::max({xy[1], xy[3], xy[5], xy[7]});
    if (right <= 0 || bottom <= 0 || left >= width_ || top >= height_) return;
    const bool plain = program_ && program_->plain;
    // Through our program, a wholly transparent picture blends to nothing.
    if (texture.transparent && plain && !replacing_) return;
    const bool nearest = texel_exact(texture, xy, u0, v0, u1, v1);
    const bool replace = replacing_ || (texture.opaque && a == 255 && plain);
    if (texture.id != texture_ || nearest != nearest_ || replace != replace_) {
        flush();
        texture_ = texture.id;
        nearest_ = nearest;
        replace_ = replace;
    }
    const std::uint8_t r = static_cast<std::uint8_t>(red_of(color)),
                       g = static_cast<std::uint8_t>(green_of(color)),
                       b = static_cast<std::uint8_t>(blue_of(color));
    const Vertex c0{xy[0], xy[1], u0, v0, r, g, b, a}, c1{xy[2], xy[3], u1, v0, r, g, b, a},
        c2{xy[4], xy[5], u1, v1, r, g, b, a}, c3{xy[6], xy[7], u0, v1, r, g, b, a};
    vertices_.insert(vertices_.end(), {c0, c1, c2, c0, c2, c3});
}

void SpriteBatch::flush() {
    if (vertices_.empty() || !program_ || !program_->id) {
        vertices_.clear();
        return;
    }
    gl_.UseProgram(program_->id);
    if (program_->projection >= 0) gl_.Uniform4fv(program_->projection, 1, projection_);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    if (bool& set = nearest_set_[texture_]; set != nearest_) {
        const GLint filter = nearest_ ? GL_NEAREST : GL_LINEAR;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        set = nearest_;
    }
    if (gl_blending_ == replace_) {
        if (replace_)
            gl_.Disable(GL_BLEND);
        else
            gl_.Enable(GL_BLEND);
        gl_blending_ = !replace_;
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                   vertices_.data(), GL_STREAM_DRAW);
    gl_.EnableVertexAttribArray(kPositionAttribute);
    gl_.EnableVertexAttribArray(kTexcoordAttribute);
    gl_.EnableVertexAttribArray(kColorAttribute);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl_.VertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, x)));
    gl_.VertexAttribPointer(kTexcoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, u)));
    gl_.VertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, r)));
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

}  // namespace rt
