/*
 * Combines, measures, letters and saves float RGBA pixels for the sprite tool. Canvases hold
 * premultiplied colour while paint colours arrive straight: Canvas::blend multiplies alpha in, and
 * write_png divides it out again on the way to 8 bits. Text becomes a coverage mask through
 * SDL_ttf, which composite_mask then colours with a paint callback. The distance functions return
 * pixels, negative inside, which Canvas::fill and glow turn into coverage.
 */
#include "raster.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace spritegen {

Rgba hsv(float h, float s, float v, float a) {
    // Wraps any hue into one turn, so -0.25 becomes 0.75. A tiny negative hue can round to exactly
    // 1, giving i = 6; the % 6 below sends that back to red.
    h = h - std::floor(h);
    float i = std::floor(h * 6), f = h * 6 - i;
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

void Canvas::draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            const float* s = src.at(x, y);
            float* d = at(tx, ty);
            // The source colour already contains its own alpha, so it is scaled by opacity alone.
            // With s = (0.5, 0, 0, 0.5) and opacity 0.5, a is 0.25 and red becomes 0.25 + 0.75 *
            // d[0].
            float a = s[3] * opacity;
            for (int k = 0; k < 3; ++k) d[k] = s[k] * opacity + d[k] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

void Canvas::draw_scaled(const Canvas& src, int dx, int dy, int dw, int dh) {
    float sx = static_cast<float>(src.width()) / dw, sy = static_cast<float>(src.height()) / dh;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Each target pixel averages the source box it covers: 4 columns into 2 gives sx = 2,
            // so x = 1 reads columns 2 and 3. When enlarging, the max keeps the box at least one
            // pixel wide.
            int x0 = static_cast<int>(x * sx),
                x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            int y0 = static_cast<int>(y * sy),
                y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int yy = y0; yy < y1 && yy < src.height(); ++yy)
                for (int xx = x0; xx < x1 && xx < src.width(); ++xx, ++n)
                    for (int k = 0; k < 4; ++k) acc[k] += src.at(xx, yy)[k];
            if (n == 0) continue;
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            float* d = at(tx, ty);
            // Averaging premultiplied values keeps transparent source pixels from bleeding colour
            // into the edges.
            float a = acc[3] / n;
            for (int k = 0; k < 3; ++k) d[k] = acc[k] / n + d[k] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

// Scaling premultiplied colour tints it correctly without dividing by alpha; t.a is ignored.
void Canvas::tint(Rgba t) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        px_[i] *= t.r;
        px_[i + 1] *= t.g;
        px_[i + 2] *= t.b;
    }
}

bool Canvas::write_png(const std::string& path) const {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Errors in the libpng calls below jump back to here, so this branch frees both structs; f
    // closes the file on either return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, w_, h_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(w_) * 4);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float* p = at(x, y);
            float a = clamp01(p[3]);
            for (int k = 0; k < 3; ++k) {
                // Recovers straight colour, as PNG stores it: 0.25 at alpha 0.5 gives 0.5, written
                // as 128. Zero alpha would divide by zero, so it yields black.
                float c = a > 0 ? clamp01(p[k] / a) : 0;
                row[x * 4 + k] = static_cast<png_byte>(std::lround(c * 255));
            }
            row[x * 4 + 3] = static_cast<png_byte>(std::lround(a * 255));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. Needs at least one
// vertex, and neighbouring vertices, last and first included, must differ because the squared edge
// length is a divisor.
float sd_polygon(float x, float y, const std::vector<Pt>& v) {
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float h = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
        // Each edge crossed by a horizontal ray flips the sign, so an odd count means inside. For
        // the square (0,0), (2,0), (2,2), (0,2) and point (1,1), one edge flips it and the result
        // is -1. Pairing >= with < stops a shared vertex counting twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float sd_arc(float x, float y, float cx, float cy, float r, float half_width, float a0, float a1) {
    // atan2 gives -pi..pi, and the loop only adds turns, so a0 should not be below -pi. For a0 = 3
    // and a1 = 4, an angle of -2.5 becomes about 3.78 and lies on the arc.
    float a = std::atan2(y - cy, x - cx);
    while (a < a0) a += 6.2831853f;
    if (a <= a1) return sd_ring(x, y, cx, cy, r, half_width);
    float e0x = cx + r * std::cos(a0), e0y = cy + r * std::sin(a0);
    float e1x = cx + r * std::cos(a1), e1y = cy + r * std::sin(a1);
    // Beyond the ends, distance to the nearer end point gives the stroke round caps.
    return std::min(std::hypot(x - e0x, y - e0y), std::hypot(x - e1x, y - e1y)) - half_width;
}

Canvas Lettering::mask(const std::string& text, int point_size, int outline) const {
    TTF_Font* font = TTF_OpenFont(path_.c_str(), point_size);
    // Failure yields one transparent pixel, which composite_mask skips, so callers draw nothing.
    if (!font) return Canvas(1, 1);
    TTF_SetFontOutline(font, outline);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    TTF_CloseFont(font);
    if (!s) return Canvas(1, 1);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    Canvas c(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        // Only alpha is read, as glyph coverage; RGBA32 puts it in byte 3 on any endianness. Rows
        // are stepped by pitch, which may exceed four bytes per pixel.
        for (int x = 0; x < rgba->w; ++x) c.blend(x, y, rgb(1, 1, 1), row[x * 4 + 3] / 255.0f);
    }
    SDL_FreeSurface(rgba);
    return c;
}

// Tries sizes downwards in steps of 2 and returns the first that fits. 6 is the floor, returned
// unmeasured, so text may still overflow at that size.
int Lettering::fit(const std::string& text, int w, int h, int outline, int max_size) const {
    for (int size = max_size; size > 6; size -= 2) {
        TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
        if (!font) return 6;
        TTF_SetFontOutline(font, outline);
        int tw = 0, th = 0;
        TTF_SizeUTF8(font, text.c_str(), &tw, &th);
        TTF_CloseFont(font);
        // The line height holds more than the capitals; allow for that.
        if (tw <= w && th * 0.78f <= h) return size;
    }
    return 6;
}

void composite_mask(Canvas& dst, const Canvas& mask, int ox, int oy,
                    const std::function<Rgba(float, float)>& paint) {
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            float cov = mask.at(x, y)[3];
            if (cov <= 0) continue;
            // Paint gets pixel centres in dst coordinates, as in Canvas::fill, so a gradient lines
            // up with shapes on the same canvas. Pixels outside dst are dropped by blend.
            float px = static_cast<float>(x + ox) + 0.5f, py = static_cast<float>(y + oy) + 0.5f;
            dst.blend(x + ox, y + oy, paint(px, py), cov);
        }
}

}  // namespace spritegen
