/*
 * Turns a string into placed glyph boxes for a callback to draw. Text is split into lines, each
 * line is measured for alignment, and a second pass walks the same glyphs with a moving pen. A
 * glyph is rendered and packed into its font's last texture page the first time it is asked for,
 * which normally happens while measuring. Fonts are cached by file and size, and outlive their
 * pages: release and forget drop textures and glyphs but leave the fonts open.
 */
#include "platform/sdl/gl/glyph_atlas.h"

#include <algorithm>
#include <cstdio>

namespace rt {

namespace {

// Next code point of UTF-8 text; malformed bytes stand for themselves.
std::uint32_t next_code_point(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many continuation bytes follow. C3 A9 has one: 0x03 shifted by 6,
    // plus 0x29, gives 0xE9.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // Stops at the end of the string or at a byte that is no continuation, which the next call
    // then reads as a fresh start.
    while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

std::vector<std::vector<std::uint32_t>> split_lines(const std::string& text) {
    // Starts with one line, so empty text gives one empty line and "a#" gives two.
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = next_code_point(text, i);
        if (cp == '#')
            lines.emplace_back();
        else
            lines.back().push_back(cp);
    }
    return lines;
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    // Closes fonts only; page textures have to be given up earlier through release or forget.
    for (auto& [key, font] : fonts_)
        if (font->ttf) TTF_CloseFont(font->ttf);
}

GlyphAtlas::Font* GlyphAtlas::font_for(const FontAsset& asset) {
    const std::string key = asset.file + "@" + std::to_string(asset.point_size);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        auto f = std::make_unique<Font>();
        f->ttf = TTF_OpenFont(asset.file.c_str(), asset.point_size);
        if (f->ttf)
            f->line_skip = TTF_FontLineSkip(f->ttf);
        else
            std::fprintf(stderr, "zorvane: cannot open font %s: %s\n", asset.file.c_str(),
                         TTF_GetError());
        // A font that failed to open is stored as well, with a null ttf, so opening is tried and
        // reported once.
        it = fonts_.emplace(key, std::move(f)).first;
    }
    return it->second->ttf ? it->second.get() : nullptr;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph_for(Font& font, std::uint32_t code) {
    auto it = font.glyphs.find(code);
    if (it != font.glyphs.end()) return it->second;
    // Starts with page -1, meaning no picture. A glyph that stays so is cached all the same and
    // still moves the pen by its advance.
    Glyph g;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font.ttf, code, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    // Rendered in white, so the vertex colour alone decides the tint.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font.ttf, code, SDL_Color{255, 255, 255, 255});
    // The 2 covers a one-pixel margin on both sides; a glyph too big for a page gets no picture.
    if (s && s->w > 0 && s->h > 0 && s->w + 2 <= kPageSize && s->h + 2 <= kPageSize) {
        // Starts a new row when the glyph and its gap no longer fit: at pen_x 1000 a 30-pixel
        // glyph would need 1031 of 1024.
        if (font.pages.empty() || font.pen_x + s->w + 1 > kPageSize) {
            font.pen_x = 1;
            font.pen_y += font.row_h + 1;
            font.row_h = 0;
        }
        if (font.pages.empty() || font.pen_y + s->h + 1 > kPageSize) {
            // Zeroed, so the gaps between glyphs are transparent.
            const std::vector<std::uint8_t> clear(kPageSize * kPageSize * 4, 0);
            font.pages.push_back(make_texture(gl_, kPageSize, kPageSize, clear.data()));
            font.pen_x = font.pen_y = 1;
            font.row_h = 0;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            // Surface rows may be padded to the pitch, and GLES 2.0 cannot skip padding on upload,
            // so the rows are packed tightly first.
            std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
            for (int row = 0; row < rgba->h; ++row)
                std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                            rgba->w * 4, px.data() + static_cast<std::size_t>(row) * rgba->w * 4);
            // Must run before the bind below, since drawing the queued quads can bind another
            // texture.
            before_upload_();
            gl_.BindTexture(GL_TEXTURE_2D, font.pages.back().id);
            gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, font.pen_x, font.pen_y, rgba->w, rgba->h, GL_RGBA,
                              GL_UNSIGNED_BYTE, px.data());
            // An index rather than a pointer, because the vector of pages may move as it grows.
            g.page = static_cast<int>(font.pages.size()) - 1;
            g.x = font.pen_x;
            g.y = font.pen_y;
            g.w = rgba->w;
            g.h = rgba->h;
            font.pen_x += rgba->w + 1;
            font.row_h = std::max(font.row_h, rgba->h);
            SDL_FreeSurface(rgba);
        }
    }
    if (s) SDL_FreeSurface(s);
    return font.glyphs.emplace(code, g).first->second;
}

bool GlyphAtlas::lay_out(const FontAsset& asset, const std::string& text, HAlign halign,
                         VAlign valign, const std::function<void(const Placed&)>& each) {
    Font* font = font_for(asset);
    if (!font) return false;
    const auto lines = split_lines(text);
    const double block_h = static_cast<double>(font->line_skip) * static_cast<double>(lines.size());
    // Three lines of 20 pixels make a block of 60, so Middle starts at -30 and the last case at
    // -60.
    const double top = valign == VAlign::Top      ? 0
                       : valign == VAlign::Middle ? -block_h / 2
                                                  : -block_h;
    const auto size = static_cast<float>(kPageSize);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        double width = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            width += glyph_for(*font, line[k]).advance;
            // The pen pass adds the same kerning; if the two differed, centred and right-aligned
            // lines would drift.
            if (k > 0) width += TTF_GetFontKerningSizeGlyphs32(font->ttf, line[k - 1], line[k]);
        }
        double pen = halign == HAlign::Left ? 0 : halign == HAlign::Center ? -width / 2 : -width;
        const double line_top = top + static_cast<double>(li) * font->line_skip;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (k > 0) pen += TTF_GetFontKerningSizeGlyphs32(font->ttf, line[k - 1], line[k]);
            const Glyph& g = glyph_for(*font, line[k]);
            // Glyphs without a picture only move the pen. The page pointer holds for the duration
            // of the call: a later line may add a page and move the vector.
            if (g.page >= 0)
                each({&font->pages[g.page], pen, line_top, g.w, g.h, g.x / size, g.y / size,
                      (g.x + g.w) / size, (g.y + g.h) / size});
            pen += g.advance;
        }
    }
    return true;
}

void GlyphAtlas::release() {
    for (auto& [key, font] : fonts_)
        for (Texture& p : font->pages) free_texture(gl_, p);
    forget();
}

void GlyphAtlas::forget() {
    for (auto& [key, font] : fonts_) {
        font->pages.clear();
        // Cleared together with the pages, as a cached glyph would otherwise index a page that is
        // gone. The next glyph then opens a new page.
        font->glyphs.clear();
        font->pen_x = font->pen_y = font->row_h = 0;
    }
}

}  // namespace rt
