#pragma once
// Fonts and their glyph atlases: each glyph is rendered by SDL_ttf once, on
// first use, and packed into 1024 x 1024 pages.
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/gl/gl_api.h"
#include "platform/sdl/gl/texture.h"
#include "runtime/assets.h"
#include "runtime/types.h"

namespace rt {

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    // A glyph's place on a page, in page pixels, as drawn at (pen, line top).
    struct Placed {
        const Texture* page;
        double x, y;  // top-left, relative to the text's anchor before scaling
        int w, h;
        float u0, v0, u1, v1;
    };

    // `before_upload` runs before a page changes, so queued quads are drawn first.
    GlyphAtlas(const GlApi& gl, std::function<void()> before_upload)
        : gl_(gl), before_upload_(std::move(before_upload)) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Lays out "#"-separated lines aligned on the anchor and hands over each
    // glyph that has a picture. False when the font cannot be opened.
    bool lay_out(const FontAsset& font, const std::string& text, HAlign halign, VAlign valign,
                 const std::function<void(const Placed&)>& each);

    void release();
    // After a lost context: the names are dead already; the fonts stay open.
    void forget();

private:
    struct Glyph {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // on the page
        int advance = 0;
    };
    struct Font {
        TTF_Font* ttf = nullptr;
        int line_skip = 0;
        std::vector<Texture> pages;
        int pen_x = 0, pen_y = 0, row_h = 0;  // packing on the last page
        std::unordered_map<std::uint32_t, Glyph> glyphs;
    };

    Font* font_for(const FontAsset& asset);
    const Glyph& glyph_for(Font& font, std::uint32_t code);

    const GlApi& gl_;
    std::function<void()> before_upload_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;  // by file and size
};

}  // namespace rt
