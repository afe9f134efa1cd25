#pragma once
// A renderer that draws nothing and records every call of the last frame.
#include <map>
#include <string>
#include <vector>

#include "runtime/renderer.h"

namespace rt {

struct DrawCall {
    enum class Kind { Sprite, Text, Rect, Surface, Clear, Target, Shader, Uniform, ShaderReset };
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
};

class RecordingRenderer final : public Renderer {
public:
    void begin_frame(Color background) override;
    void end_frame() override;
    int surface_create(int width, int height) override;
    bool surface_exists(int id) const override { return surfaces_.count(id) > 0; }
    void surface_free(int id) override { surfaces_.erase(id); }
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
    bool screenshot(const std::string&) override { return false; }

    // The platform losing every surface (the display went away).
    void discard_all_surfaces() { surfaces_.clear(); }
    std::size_t surface_count() const { return surfaces_.size(); }
    const std::vector<DrawCall>& last_frame() const { return last_; }
    std::vector<DrawCall> last_frame(DrawCall::Kind k) const;
    long frames() const { return frames_; }
    Color last_background() const { return background_; }

private:
    std::vector<DrawCall> current_, last_;
    std::map<int, std::pair<int, int>> surfaces_;
    int next_surface_ = 1;
    int target_ = 0;
    long frames_ = 0;
    Color background_ = 0;
};

}  // namespace rt
