/*
 * Gathers quads in memory and sends them to GL in one draw call for as long as texture, program
 * and target stay the same. A change to one of these flushes before the new value is stored, which
 * keeps drawing order and state right. Drawing needs init and a program first; without a program,
 * flush discards what is queued.
 */
#include "platform/sdl/gl/sprite_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace rt {

namespace {

std::uint8_t to_byte(double v) {
    // Rounds to nearest: 0.5 * 255 = 127.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

void place_box(double ox, double oy, double w, double h, double x, double y, double xscale,
               double yscale, double angle_deg, float (&xy)[8]) {
    const double rad = angle_deg * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    // Corners run top-left, top-right, bottom-right, bottom-left, the order add pairs with its
    // texture coordinates.
    const double px[4] = {ox, ox + w, ox + w, ox};
    const double py[4] = {oy, oy, oy + h, oy + h};
    for (int k = 0; k < 4; ++k) {
        const double dx = px[k] * xscale, dy = py[k] * yscale;
        // With y pointing down, positive angles turn counter-clockwise on screen: at 90 degrees a
        // corner at dx = 10, dy = 0 ends up 10 above (x, y).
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
    // Makes no GL call, so it also suits names that died with their context. A program must be set
    // again before anything is drawn.
    vbo_ = 0;
    texture_ = 0;
    program_ = nullptr;
}

void SpriteBatch::set_program(Program* program) {
    if (program == program_) return;
    flush();
    program_ = program;
}

void SpriteBatch::set_target_size(int width, int height, bool window) {
    flush();
    // Both sizes must be non-zero. For a canvas 1600 high, y = 0 maps to -1 and 1600 to 1; for the
    // window the sign is turned, so y = 0 maps to 1, the top.
    projection_[0] = 2.0f / static_cast<float>(width);
    projection_[1] = (window ? -2.0f : 2.0f) / static_cast<float>(height);
    projection_[2] = -1;
    projection_[3] = window ? 1.0f : -1.0f;
}

void SpriteBatch::add(const Texture& texture, const float (&xy)[8], float u0, float v0, float u1,
                      float v1, Color color, double alpha) {
    if (texture.id != texture_) {
        flush();
        texture_ = texture.id;
    }
    const std::uint8_t r = static_cast<std::uint8_t>(red_of(color)),
                       g = static_cast<std::uint8_t>(green_of(color)),
                       b = static_cast<std::uint8_t>(blue_of(color)), a = to_byte(alpha);
    const Vertex c0{xy[0], xy[1], u0, v0, r, g, b, a}, c1{xy[2], xy[3], u1, v0, r, g, b, a},
        c2{xy[4], xy[5], u1, v1, r, g, b, a}, c3{xy[6], xy[7], u0, v1, r, g, b, a};
    // Two triangles share the diagonal from c0 to c2, six vertices per quad, so no index buffer is
    // needed.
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
    // Has to be bound before the attribute pointers are set, since those are byte offsets into the
    // bound buffer.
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
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    gl_.VertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, r)));
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

}  // namespace rt
