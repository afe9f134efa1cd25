/*
 * Turns the game's draw calls into textured quads queued in a batch, drawn into one of two canvas
 * framebuffers and scaled into the window at the end of a frame. Changes of target, program or
 * uniform flush the queue first, so waiting quads are drawn under the state they were queued with.
 * Target 0 means the current canvas, positive numbers are surfaces, and -1 forces the next
 * set_target to bind again. While the chosen surface is gone, target_missing_ turns the draw calls
 * into no-ops.
 */
#include "platform/sdl/gl/gl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

namespace rt {

GlRenderer::GlRenderer(SdlWindow& window) : window_(window) {
    if (!window_.ok()) {
        error_ = window_.error();
        return;
    }
    if (!gl_.load()) {
        error_ = "GL entry points missing";
        return;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    ok_ = init_gl();
}

GlRenderer::~GlRenderer() {
    // Construction can stop before the entry points are loaded, and release_gl would then have
    // nothing to call through.
    if (gl_.DeleteTextures) release_gl();
}

bool GlRenderer::init_gl() {
    if (!programs_.init(gl_, window_.gles(), error_)) return false;
    if (!batch_.init()) {
        error_ = "no vertex buffer";
        return false;
    }
    // Set before anything is queued, because flush throws quads away while the batch has no
    // program.
    batch_.set_program(&programs_.base());
    const std::uint32_t white = 0xFFFFFFFF;
    // One white texel lets draw_rect share the textured shader: white times the vertex colour is
    // the plain colour.
    white_ = make_texture(gl_, 1, 1, &white);
    for (Target& c : canvas_)
        if (!make_target(gl_, kCanvasWidth, kCanvasHeight, c)) {
            error_ = "canvas framebuffer incomplete";
            return false;
        }
    gl_.Enable(GL_BLEND);
    // Colour blends over what is there; alpha accumulates, so surfaces keep coverage.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    target_ = 0;
    // Bound directly, since ok_ can still be false here and set_target would then return without
    // binding.
    use_target(canvas_[drawing_].fbo, kCanvasWidth, kCanvasHeight, false);
    return true;
}

void GlRenderer::release_gl() {
    batch_.drop();
    discard_all_surfaces();
    for (Target& c : canvas_) free_target(gl_, c);
    sprites_.release(gl_);
    atlas_.release();
    // The batch may still point at a program held here, so nothing may flush between this release
    // and the batch's own.
    programs_.release(gl_);
    batch_.release();
    free_texture(gl_, white_);
    shown_ = -1;
}

void GlRenderer::context_lost() {
    // The names are dead already; forget them rather than delete them.
    batch_.forget();
    surfaces_.forget();
    sprites_.forget();
    programs_.forget();
    atlas_.forget();
    for (Target& c : canvas_) c = Target{};
    white_ = Texture{};
    shown_ = -1;
    // Surfaces are not rebuilt, and glyphs are rendered again on demand. If loading or setup
    // fails, ok_ turns false and drawing stops.
    ok_ = gl_.load() && init_gl();
}

void GlRenderer::use_target(GLuint fbo, int w, int h, bool window) {
    // Comes first because it flushes: waiting quads must still reach the old framebuffer with the
    // old projection.
    batch_.set_target_size(w, h, window);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.Viewport(0, 0, w, h);
}

void GlRenderer::begin_frame(Color background) {
    if (!ok_) return;
    batch_.flush();
    // Forces a real bind of the canvas whose turn it is, whatever target was left from before.
    target_ = -1;
    set_target(0);
    gl_.ClearColor(red_of(background) / 255.0f, green_of(background) / 255.0f,
                   blue_of(background) / 255.0f, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::end_frame() {
    if (!ok_) return;
    batch_.flush();
    // A shader the game left set is put back after presenting, so it carries over into the next
    // frame.
    Program* was = batch_.program();
    if (overlay_) {
        set_target(0);
        batch_.set_program(&programs_.base());
        overlay_();
        batch_.set_program(was);
    }

    const Letterbox box = window_.letterbox_pixels();
    int w = 0, h = 0;
    window_.drawable_size(w, h);
    // At least 1 x 1, because the projection divides by both sizes. The last argument flips y,
    // since GL counts window rows from the bottom.
    use_target(0, std::max(w, 1), std::max(h, 1), true);
    target_ = -1;
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    batch_.set_program(&programs_.base());
    // The canvas replaces the black rather than blending with it, as a clear may have left its
    // alpha below 1. The flush must come before blending is turned on again.
    gl_.Disable(GL_BLEND);
    const auto l = static_cast<float>(box.x), t = static_cast<float>(box.y);
    const auto r = static_cast<float>(box.x + box.width),
               b = static_cast<float>(box.y + box.height);
    const float xy[8] = {l, t, r, t, r, b, l, b};
    batch_.add(canvas_[drawing_].texture, xy, 0, 0, 1, 1, kWhite, 1);
    batch_.flush();
    gl_.Enable(GL_BLEND);
    batch_.set_program(was);
    SDL_GL_SwapWindow(window_.handle());
    shown_ = drawing_;
    // Flips between 0 and 1, so the canvas just shown stays intact for screenshot while the next
    // frame goes into the other.
    drawing_ ^= 1;
}

int GlRenderer::surface_create(int width, int height) {
    // 0 reports failure and cannot stand for a surface, as set_target reads it as the canvas.
    if (!ok_ || width < 1 || height < 1) return 0;
    batch_.flush();
    const int restore = target_;
    const int id = surfaces_.create(gl_, width, height);
    // Making it bound its framebuffer: back to whatever was being drawn.
    target_ = -1;
    if (id) set_target(restore < 0 ? 0 : restore);
    return id;
}

bool GlRenderer::surface_exists(int id) const { return surfaces_.exists(id); }

void GlRenderer::surface_free(int id) {
    if (!surfaces_.exists(id)) return;
    // Waiting quads may sample this surface or be meant for it, so they are drawn before it goes.
    batch_.flush();
    surfaces_.free(gl_, id);
    if (target_ == id) target_missing_ = true;
}

void GlRenderer::discard_all_surfaces() {
    batch_.flush();
    surfaces_.discard_all(gl_);
    if (target_ > 0) target_missing_ = true;
}

void GlRenderer::set_target(int surface) {
    if (!ok_) return;
    // Binding the same target again would only split the batch. A missing one is looked up again
    // even under the same number.
    if (surface == target_ && !target_missing_) return;
    batch_.flush();
    target_ = surface;
    target_missing_ = false;
    if (surface == 0) {
        use_target(canvas_[drawing_].fbo, kCanvasWidth, kCanvasHeight, false);
        return;
    }
    const Target* t = surfaces_.find(surface);
    if (!t) {
        // The previous framebuffer is still bound; this flag keeps later draws from landing in it.
        target_missing_ = true;
        return;
    }
    use_target(t->fbo, t->texture.width, t->texture.height, false);
}

void GlRenderer::clear(Color color, double alpha) {
    if (!ok_ || target_missing_) return;
    // Quads queued before the clear must be drawn first, or they would show up on top of it.
    batch_.flush();
    gl_.ClearColor(red_of(color) / 255.0f, green_of(color) / 255.0f, blue_of(color) / 255.0f,
                   static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::draw_sprite(const Sprite& sprite, int frame, double x, double y, double xscale,
                             double yscale, double angle_deg, Color tint, double alpha) {
    if (!ok_ || target_missing_ || sprite.frames < 1) return;
    // Wraps both ways: with 4 frames, 5 becomes 1 and -1 becomes (-1 + 4) % 4 = 3.
    frame = ((frame % sprite.frames) + sprite.frames) % sprite.frames;
    const bool per_frame = sprite.file.find("%d") != std::string::npos;
    const Texture* tex = sprites_.get(gl_, per_frame ? sprite.frame_file(frame) : sprite.file);
    if (!tex) return;
    float u0 = 0, u1 = 1, v1 = 1;
    if (!per_frame) {
        // Frames of one file lie side by side; half a texel in, so filtering
        // never picks up the neighbouring frame.
        const float inset = sprite.frames > 1 ? 0.5f : 0.0f;
        // Frame 1 of four 32-pixel frames in a 128-pixel texture gets u from 32.5 / 128 to 63.5 /
        // 128.
        const auto tw = static_cast<float>(tex->width);
        u0 = (static_cast<float>(frame * sprite.width) + inset) / tw;
        u1 = (static_cast<float>((frame + 1) * sprite.width) - inset) / tw;
        v1 = static_cast<float>(sprite.height) / static_cast<float>(tex->height);
    }
    float xy[8];
    // Starting the box at minus the origin puts the sprite's origin on (x, y), the point it scales
    // and rotates about.
    place_box(-sprite.xorig, -sprite.yorig, sprite.width, sprite.height, x, y, xscale, yscale,
              angle_deg, xy);
    batch_.add(*tex, xy, u0, 0, u1, v1, tint, alpha);
}

void GlRenderer::draw_text(const FontAsset& font, const std::string& text, double x, double y,
                           double xscale, double yscale, double angle_deg, HAlign halign,
                           VAlign valign, Color color, double alpha) {
    if (!ok_ || target_missing_ || text.empty()) return;
    // Glyph boxes arrive unscaled and relative to the anchor, so placing each about (x, y) turns
    // and scales the text as one block.
    atlas_.lay_out(font, text, halign, valign, [&](const GlyphAtlas::Placed& g) {
        float xy[8];
        place_box(g.x, g.y, g.w, g.h, x, y, xscale, yscale, angle_deg, xy);
        batch_.add(*g.page, xy, g.u0, g.v0, g.u1, g.v1, color, alpha);
    });
}

void GlRenderer::draw_rect(double x1, double y1, double x2, double y2, Color color, double alpha,
                           bool outline) {
    if (!ok_ || target_missing_) return;
    // Both corners are inside: a rectangle covers whole pixels x1..x2, y1..y2.
    auto fill = [&](double l, double t, double r, double b) {
        const auto fl = static_cast<float>(l), ft = static_cast<float>(t),
                   fr = static_cast<float>(r), fb = static_cast<float>(b);
        const float xy[8] = {fl, ft, fr, ft, fr, fb, fl, fb};
        batch_.add(white_, xy, 0, 0, 1, 1, color, alpha);
    };
    if (!outline) {
        // With x1 = 2 and x2 = 5 the quad spans 2 to 6, which is four pixels.
        fill(x1, y1, x2 + 1, y2 + 1);
        return;
    }
    // The top and bottom rows take the corners and the sides only the rows between, so no pixel is
    // blended twice when alpha is below 1. For y 0..3 the sides fill from 1 to 3, rows 1 and 2.
    fill(x1, y1, x2 + 1, y1 + 1);
    if (y2 > y1) fill(x1, y2, x2 + 1, y2 + 1);
    if (y2 - y1 > 1) {
        fill(x1, y1 + 1, x1 + 1, y2);
        if (x2 > x1) fill(x2, y1 + 1, x2 + 1, y2);
    }
}

void GlRenderer::draw_surface(int id, double x, double y, Color tint, double alpha) {
    // Sampling a texture while rendering into it is undefined in GL, so a surface is not drawn
    // onto itself.
    if (!ok_ || target_missing_ || id == target_) return;
    const Target* target = surfaces_.find(id);
    if (!target) return;
    const Texture& t = target->texture;
    const auto l = static_cast<float>(x), top = static_cast<float>(y);
    const float r = l + static_cast<float>(t.width), b = top + static_cast<float>(t.height);
    const float xy[8] = {l, top, r, top, r, b, l, b};
    batch_.add(t, xy, 0, 0, 1, 1, tint, alpha);
}

bool GlRenderer::shader_set(const ShaderAsset& shader) {
    if (!ok_) return false;
    Program* p = programs_.shader(gl_, shader);
    // On failure the program already in use stays set.
    if (!p) return false;
    batch_.set_program(p);
    return true;
}

void GlRenderer::shader_uniform(const std::string& name, const float* values, int count) {
    Program* p = batch_.program();
    if (!ok_ || !p || p == &programs_.base() || !p->id || count < 1 || count > 4) return;
    // A uniform belongs to the program, so quads queued earlier have to be drawn before its value
    // changes.
    batch_.flush();
    const GLint at = p->uniform(gl_, name);
    if (at < 0) return;
    // Uniform calls act on the program in use, and flush selects one only when it had quads to
    // draw.
    gl_.UseProgram(p->id);
    switch (count) {
        case 1:
            gl_.Uniform1fv(at, 1, values);
            break;
        case 2:
            gl_.Uniform2fv(at, 1, values);
            break;
        case 3:
            gl_.Uniform3fv(at, 1, values);
            break;
        default:
            gl_.Uniform4fv(at, 1, values);
            break;
    }
}

void GlRenderer::shader_reset() { batch_.set_program(&programs_.base()); }

bool GlRenderer::screenshot(const std::string& path) {
    if (!ok_ || shown_ < 0) return false;
    // Waiting quads belong to the current target and must be drawn before another framebuffer is
    // bound.
    batch_.flush();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, canvas_[shown_].fbo);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Canvas row 0 is the top of the picture, as PNG wants it.
    gl_.ReadPixels(0, 0, kCanvasWidth, kCanvasHeight, GL_RGBA, GL_UNSIGNED_BYTE, shot->pixels);
    target_ = -1;
    set_target(0);
    // The canvas's alpha is coverage, not part of the picture.
    auto* px = static_cast<std::uint8_t*>(shot->pixels);
    // RGBA32 is R, G, B, A in memory on any byte order, so the fourth byte is alpha.
    for (int i = 0; i < kCanvasWidth * kCanvasHeight; ++i) px[i * 4 + 3] = 255;
    const bool saved = IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return saved;
}

}  // namespace rt
