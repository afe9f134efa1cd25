#pragma once
// The renderer on GL 2.1 / GLES 2.0: the game draws through the sprite batch
// into a 720 x 1600 canvas framebuffer, which end_frame scales into the
// window. Sprite textures and glyphs are made on first use.
#include <functional>
#include <string>

#include "platform/sdl/gl/gl_api.h"
#include "platform/sdl/gl/glyph_atlas.h"
#include "platform/sdl/gl/shader_program.h"
#include "platform/sdl/gl/sprite_batch.h"
#include "platform/sdl/gl/surfaces.h"
#include "platform/sdl/gl/texture.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/renderer.h"

namespace rt {

class GlRenderer final : public Renderer {
public:
    // Draws with the window's context, which must be current on the calling thread.
    explicit GlRenderer(SdlWindow& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void begin_frame(Color background) override;
    void end_frame() override;
    int surface_create(int width, int height) override;
    bool surface_exists(int id) const override;
    void surface_free(int id) override;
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
    bool screenshot(const std::string& path) override;

    // What the platform does when it drops render targets; also a test hook.
    void discard_all_surfaces();
    // After a lost context every GL object is gone: start again from nothing.
    void context_lost();
    // Drawn over the game's frame, on the canvas, just before it is shown.
    void set_overlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

private:
    bool init_gl();
    void release_gl();
    void use_target(GLuint fbo, int w, int h, bool window);

    SdlWindow& window_;
    GlApi gl_;
    bool ok_ = false;
    std::string error_;

    Programs programs_;
    SpriteBatch batch_{gl_};
    GlyphAtlas atlas_{gl_, [this] { batch_.flush(); }};
    SpriteTextures sprites_;
    Surfaces surfaces_;
    Texture white_;

    Target canvas_[2];
    int drawing_ = 0, shown_ = -1;  // canvas being drawn, canvas last presented
    int target_ = 0;                // -1: no target bound yet
    bool target_missing_ = false;
    std::function<void()> overlay_;
};

}  // namespace rt
