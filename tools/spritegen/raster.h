#pragma once
// A small software rasteriser for the sprite tool: signed-distance shapes with
// anti-aliased edges, glows, gradients and SDL_ttf lettering on an RGBA canvas.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace spritegen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

inline Rgba rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
inline Rgba with_alpha(Rgba c, float a) { return {c.r, c.g, c.b, c.a * a}; }
inline Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Hue in turns, saturation and value 0..1.
Rgba hsv(float h, float s, float v, float a = 1);

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Source-over of a straight colour with extra coverage.
    void blend(int x, int y, Rgba c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float a = clamp01(c.a * coverage);
        if (a <= 0) return;
        float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }
    // Premultiplied pixel access for compositing canvases.
    const float* at(int x, int y) const { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }
    float* at(int x, int y) { return &px_[(static_cast<std::size_t>(y) * w_ + x) * 4]; }

    // Fills a shape given by its signed distance (pixels, negative inside),
    // painted per pixel; the edge is anti-aliased over one pixel.
    template <class Sdf, class Paint>
    void fill(Sdf sdf, Paint paint) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float fx = x + 0.5f, fy = y + 0.5f;
                float cov = clamp01(0.5f - sdf(fx, fy));
                if (cov > 0) blend(x, y, paint(fx, fy), cov);
            }
    }
    template <class Sdf>
    void fill(Sdf sdf, Rgba c) {
        fill(sdf, [c](float, float) { return c; });
    }
    // Soft light outside a shape, falling off over `radius` pixels.
    template <class Sdf>
    void glow(Sdf sdf, Rgba c, float radius) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float d = sdf(x + 0.5f, y + 0.5f);
                float k =
                    d <= 0 ? 1.0f : std::exp(-d / radius) * (1 - smooth(radius * 3, radius * 4, d));
                if (k > 0.002f) blend(x, y, c, k);
            }
    }
    // Draws another canvas (premultiplied) with its top-left at (dx, dy).
    void draw(const Canvas& src, int dx, int dy, float opacity = 1);
    // Draws a box-filtered scaled copy of src into the rectangle (dx, dy, dw, dh).
    void draw_scaled(const Canvas& src, int dx, int dy, int dw, int dh);
    // Multiplies colour channels by a tint (as the game's tint does).
    void tint(Rgba t);

    bool write_png(const std::string& path) const;

private:
    int w_, h_;
    std::vector<float> px_;
};

// --- signed distances -------------------------------------------------------

inline float sd_circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
inline float sd_box(float x, float y, float cx, float cy, float hw, float hh, float r = 0) {
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float sd_segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float h = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * h, py - dy * h) - r;
}
struct Pt {
    float x, y;
};
float sd_polygon(float x, float y, const std::vector<Pt>& v);
inline float sd_ring(float x, float y, float cx, float cy, float r, float half_width) {
    return std::fabs(sd_circle(x, y, cx, cy, r)) - half_width;
}
// Ring restricted to the angles a0..a1 (radians, screen orientation, y down).
float sd_arc(float x, float y, float cx, float cy, float r, float half_width, float a0, float a1);

// --- lettering ---------------------------------------------------------------

class Lettering {
public:
    explicit Lettering(std::string font_path) : path_(std::move(font_path)) {}
    // Renders text as a coverage mask; the height of capitals is near `size`.
    Canvas mask(const std::string& text, int point_size, int outline = 0) const;
    // Largest point size whose text fits in w x h (with its outline).
    int fit(const std::string& text, int w, int h, int outline, int max_size) const;
    // Draws text centred on (cx, cy), painted per pixel, with a dark outline
    // and an optional glow, all anti-aliased.
    template <class Paint>
    void draw(Canvas& dst, const std::string& text, int point_size, float cx, float cy, Paint paint,
              int outline, Rgba outline_color, float glow_radius = 0, Rgba glow_color = {}) const;

private:
    std::string path_;
};

void composite_mask(Canvas& dst, const Canvas& mask, int ox, int oy,
                    const std::function<Rgba(float, float)>& paint);

template <class Paint>
void Lettering::draw(Canvas& dst, const std::string& text, int point_size, float cx, float cy,
                     Paint paint, int outline, Rgba outline_color, float glow_radius,
                     Rgba glow_color) const {
    Canvas fill = mask(text, point_size, 0);
    int fx = static_cast<int>(std::lround(cx - fill.width() / 2.0f));
    int fy = static_cast<int>(std::lround(cy - fill.height() / 2.0f));
    if (outline > 0) {
        Canvas out = mask(text, point_size, outline);
        int ox = static_cast<int>(std::lround(cx - out.width() / 2.0f));
        int oy = static_cast<int>(std::lround(cy - out.height() / 2.0f));
        if (glow_radius > 0) {
            // Glow: blurred outline mask, a few widening passes.
            for (int pass = 3; pass >= 1; --pass) {
                Canvas wide =
                    mask(text, point_size, outline + static_cast<int>(glow_radius * pass / 3));
                int wx = static_cast<int>(std::lround(cx - wide.width() / 2.0f));
                int wy = static_cast<int>(std::lround(cy - wide.height() / 2.0f));
                composite_mask(dst, wide, wx, wy,
                               [&](float, float) { return with_alpha(glow_color, 0.35f); });
            }
        }
        composite_mask(dst, out, ox, oy, [&](float, float) { return outline_color; });
    }
    composite_mask(dst, fill, fx, fy, [&](float x, float y) { return paint(x, y); });
}

}  // namespace spritegen
