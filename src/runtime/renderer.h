#pragma once
// What a drawing backend provides. Every coordinate is in the pixels of the
// current target: the 720 x 1600 screen layer (target 0) or a surface. The
// runtime maps world positions through the view before calling these.
#include <string>

#include "runtime/assets.h"
#include "runtime/types.h"

namespace rt {

class Renderer {
public:
    virtual ~Renderer() = default;

    // One presented frame: begin_frame clears the screen layer to the
    // background colour, end_frame shows it.
    virtual void begin_frame(Color background) = 0;
    virtual void end_frame() = 0;

    // Surfaces: ids above 0. The platform may discard a surface at any time
    // (surface_exists then answers false); drawing to a missing one is ignored.
    virtual int surface_create(int width, int height) = 0;
    virtual bool surface_exists(int id) const = 0;
    virtual void surface_free(int id) = 0;
    virtual void set_target(int surface) = 0;  // 0: the screen layer
    virtual void clear(Color color, double alpha) = 0;

    virtual void draw_sprite(const Sprite& sprite, int frame, double x, double y, double xscale,
                             double yscale, double angle_deg, Color tint, double alpha) = 0;
    // "#" starts a new line; the block is aligned on (x, y) and rotated about it.
    virtual void draw_text(const FontAsset& font, const std::string& text, double x, double y,
                           double xscale, double yscale, double angle_deg, HAlign halign,
                           VAlign valign, Color color, double alpha) = 0;
    virtual void draw_rect(double x1, double y1, double x2, double y2, Color color, double alpha,
                           bool outline) = 0;
    virtual void draw_surface(int id, double x, double y, Color tint, double alpha) = 0;

    // Fragment shader with named inputs; false when it cannot be used.
    virtual bool shader_set(const ShaderAsset& shader) = 0;
    virtual void shader_uniform(const std::string& name, const float* values, int count) = 0;
    virtual void shader_reset() = 0;

    // Saves the last presented frame as PNG.
    virtual bool screenshot(const std::string& path) = 0;
};

// Swallows everything: used for the steps whose frame the display cannot show.
class NullRenderer final : public Renderer {
public:
    void begin_frame(Color) override {}
    void end_frame() override {}
    int surface_create(int, int) override { return 0; }
    bool surface_exists(int) const override { return true; }
    void surface_free(int) override {}
    void set_target(int) override {}
    void clear(Color, double) override {}
    void draw_sprite(const Sprite&, int, double, double, double, double, double, Color,
                     double) override {}
    void draw_text(const FontAsset&, const std::string&, double, double, double, double, double,
                   HAlign, VAlign, Color, double) override {}
    void draw_rect(double, double, double, double, Color, double, bool) override {}
    void draw_surface(int, double, double, Color, double) override {}
    bool shader_set(const ShaderAsset&) override { return true; }
    void shader_uniform(const std::string&, const float*, int) override {}
    void shader_reset() override {}
    bool screenshot(const std::string&) override { return false; }
};

}  // namespace rt
