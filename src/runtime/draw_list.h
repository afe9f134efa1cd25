#pragma once
// A frame's drawing as data: every call with its arguments, in order. The
// tests read it back; the SDL backend records it on the step thread and
// rasterises it on its render thread.
#include <functional>
#include <string>
#include <vector>

#include "runtime/renderer.h"

namespace rt {

struct DrawCall {
    enum class Kind {
        Sprite,
        Text,
        Rect,
        Surface,
        Clear,
        Target,
        Shader,
        Uniform,
        ShaderReset,
        // A deferred renderer's own: what happens to surfaces between the drawing.
        FrameBegin,     // color: the background
        SurfaceCreate,  // target: the id; x, y: width and height
        SurfaceFree,    // target: the id
        SurfacesLost,   // the platform dropped every surface
        ContextLost,    // every GL object is gone
    };
    Kind kind = Kind::Sprite;
    std::string name;  // sprite, font, shader or uniform name
    std::string text;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    double xscale = 1, yscale = 1, angle = 0;
    Color color = kWhite;
    double alpha = 1;
    int frame = 0;
    int target = 0;  // the surface drawn into (0: screen layer), or the surface drawn
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool outline = false;
    std::vector<float> values;
    // The asset drawn with; assets outlive every frame.
    const Sprite* sprite = nullptr;
    const FontAsset* font = nullptr;
    const ShaderAsset* shader = nullptr;
};

// Records every drawing call into calls_; what a frame and a surface are is
// the subclass's business.
class DrawRecorder : public Renderer {
public:
    void set_target(int surface) override;
    void clear(Color color, double alpha) override;
    void draw_sprite(const Sprite& sprite, int frame, double x, double y, double xscale,
                     double yscale, double angle_deg, Color tint, double alpha) override;
    void draw_text(const FontAsset& font, const std::string& text, double x, double y,
                   double xscale, double yscale, double angle_deg, HAlign halign, VAlign valign,
                   Color color, double alpha) override;
    void draw_rect(double x1, double y1, double x2, double y2, Color color, double alpha,
                   bool outline) override;
    void draw_surface(int id, double x, double y, Color tint, double alpha) override;
    bool shader_set(const ShaderAsset& shader) override;
    void shader_uniform(const std::string& name, const float* values, int count) override;
    void shader_reset() override;

protected:
    // Whether the shader can be used; the call is recorded either way.
    virtual bool shader_usable(const ShaderAsset&) { return true; }

    std::vector<DrawCall> calls_;
    int target_ = 0;
};

// Plays one recorded drawing call on a renderer; surface ids go through
// surface_of (the recording's ids need not be the renderer's).
void replay(const DrawCall& call, Renderer& to, const std::function<int(int)>& surface_of);

}  // namespace rt
