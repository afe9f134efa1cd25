#pragma once
// The sprite batch: textured, tinted quads queued and drawn together until
// the texture, the program, the target or the way they are drawn changes.
// Every fragment shader takes v_color's alpha as the quad's opacity, so a
// quad at opacity 0 draws nothing.
//
// On a software rasteriser a frame's cost is its filled pixels, so each quad
// is filled the cheapest way that gives the same pixels: a quad that lays
// its texels 1:1 on whole pixels samples the nearest texel (linear filtering
// at texel centres gives just that), and an opaque quad of an opaque texture
// through our own program replaces what is under it instead of blending.
#include <cstdint>
#include <unordered_map>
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
    // Replacing: quads overwrite colour and alpha, as the canvas does the window.
    void set_replacing(bool replacing);

    // Corners in target pixels, clockwise from the top-left of the picture.
    // A quad that cannot change a pixel is dropped here: at opacity 0, or of
    // a wholly transparent picture, the blend leaves colour and coverage as
    // they are, and outside the target nothing is rasterised.
    void add(const Texture& texture, const float (&xy)[8], float u0, float v0, float u1, float v1,
             Color color, double alpha);
    void flush();
    void drop() { vertices_.clear(); }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };

    static bool texel_exact(const Texture& t, const float (&xy)[8], float u0, float v0, float u1,
                            float v1);

    const GlApi& gl_;
    GLuint vbo_ = 0;
    std::vector<Vertex> vertices_;
    // What the queued quads share.
    GLuint texture_ = 0;
    Program* program_ = nullptr;
    bool nearest_ = false, replace_ = false;
    bool replacing_ = false;                        // asked for by the caller
    bool gl_blending_ = true;                       // as the context has it
    std::unordered_map<GLuint, bool> nearest_set_;  // textures last set to nearest sampling
    float projection_[4] = {1, 1, 0, 0};
    float width_ = 0, height_ = 0;  // of the target
};

}  // namespace rt
