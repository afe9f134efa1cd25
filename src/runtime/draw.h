#pragma once
// The drawing API the game's handlers call. It keeps one drawing state (font,
// alignment, colour, opacity) that persists across handlers and frames, and
// maps world positions through the view during world drawing.
#include <string>

#include "runtime/assets.h"
#include "runtime/renderer.h"
#include "runtime/types.h"

namespace rt {

struct View {
    double x = 0, y = 0;  // top-left of the world rectangle shown
    double width = 720, height = 1600;
    double angle = 0;  // degrees; 180 shows the world turned
    int surface = 0;   // draw the world into this surface instead of the screen
    // World point to target pixels, and back.
    void to_screen(double wx, double wy, double& sx, double& sy) const;
    void to_world(double sx, double sy, double& wx, double& wy) const;

private:
    // The turn's sine and cosine, worked out again only when the angle changes.
    mutable double trig_angle_ = 0, cos_ = 1, sin_ = 0;
    void turn(double& dx, double& dy, bool back) const;

public:
    Rect world_rect() const { return {x, y, x + width, y + height}; }
};

class Draw {
public:
    explicit Draw(const AssetStore& assets) : assets_(assets), font_(assets.default_font()) {}

    void set_font(const std::string& name);
    void set_halign(HAlign a) { halign_ = a; }
    void set_valign(VAlign a) { valign_ = a; }
    void set_color(Color c) { color_ = c; }
    void set_alpha(double a) { alpha_ = a; }
    Color color() const { return color_; }
    double alpha() const { return alpha_; }
    HAlign halign() const { return halign_; }
    VAlign valign() const { return valign_; }

    void sprite(const Sprite* s, int frame, double x, double y, double xscale = 1,
                double yscale = 1, double angle = 0, Color tint = kWhite, double alpha = 1);
    // Text in the current font, alignment, colour and opacity.
    void text(double x, double y, const std::string& s, double xscale = 1, double yscale = 1,
              double angle = 0);
    // Text in a given colour and opacity, leaving the state untouched.
    void text_colored(double x, double y, const std::string& s, double xscale, double yscale,
                      double angle, Color color, double alpha);
    void rectangle(double x1, double y1, double x2, double y2, Color color, double alpha,
                   bool outline);
    // Bar filled from the left to `percent` of its width; the fill colour is
    // blended channel by channel from min_color at 0 to max_color at 100.
    void healthbar(double x1, double y1, double x2, double y2, double percent, Color back_color,
                   Color min_color, Color max_color, bool show_back, bool show_border);

    int surface_create(int w, int h);
    bool surface_exists(int id) const;
    void surface_free(int id);
    void surface_clear(int id, Color c, double alpha);
    void surface_draw(int id, double x, double y, Color tint = kWhite, double alpha = 1);
    bool shader_set(const std::string& name);
    void shader_uniform(const std::string& name, float a);
    void shader_uniform(const std::string& name, float a, float b);
    void shader_reset();

    // Runtime side: which renderer and view this frame's calls go to.
    void bind(Renderer* r, const View* world_view) { r_ = r, view_ = world_view; }
    Renderer* renderer() const { return r_; }
    // True on steps whose frame is not shown: drawing calls only keep state.
    bool discarding() const { return discard_; }
    void set_discarding(bool d) { discard_ = d; }
    // Surfaces live in the real renderer even on frames drawn to the null sink.
    void bind_surfaces(Renderer* r) { surfaces_ = r; }

private:
    void map(double& x, double& y, double& angle) const;
    const AssetStore& assets_;
    Renderer* r_ = nullptr;
    Renderer* surfaces_ = nullptr;
    const View* view_ = nullptr;  // set during world drawing only
    bool discard_ = false;
    const FontAsset* font_ = nullptr;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    Color color_ = kWhite;
    double alpha_ = 1;
};

}  // namespace rt
