#pragma once
// The sprite batch: textured, tinted quads queued and drawn together until
// the texture, the program or the target changes.
#include <cstdint>
#include <vector>

#include "platform/sdl/gl/gl_api.h"
#include "platform/sdl/gl/shader_program.h"
#include "platform/sdl/gl/texture.h"
#include "runtime/types.h"

namespace rt {

// Corners of a w x h box whose top-left lies at (ox, oy) from the anchor,
// scaled, turned counter-clockwise on a y-down screen and moved to (x, y).
void place_box(double ox, double oy, double w, double h, double x, double y, double xscale,
               double yscale, double angle_deg, float (&xy)[8]);

class SpriteBatch {
public:
    explicit SpriteBatch(const GlApi& gl) : gl_(gl) {}

    bool init();
    void release();
    // After a lost context: the names are dead already.
    void forget();

    // Each of these draws what is queued first, when it changes anything.
    void set_program(Program* program);
    Program* program() const { return program_; }
    // Target pixels to clip space. Off-screen targets keep row 0 at the top,
    // so their textures sample upright; the window has row 0 at the bottom.
    void set_target_size(int width, int height, bool window);

    // Corners in target pixels, clockwise from the top-left of the picture.
    void add(const Texture& texture, const float (&xy)[8], float u0, float v0, float u1, float v1,
             Color color, double alpha);
    void flush();
    void drop() { vertices_.clear(); }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };

    const GlApi& gl_;
    GLuint vbo_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
    Program* program_ = nullptr;
    float projection_[4] = {1, 1, 0, 0};
};

}  // namespace rt
