#pragma once
// Drawing on GL: a sprite batch into a 720 x 1600 canvas framebuffer, which
// end_frame scales into the window. Textures of sprites and glyph atlases of
// fonts are made on first use.
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/gl_api.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/renderer.h"

namespace rt {

class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SdlWindow& window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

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
    struct Texture {
        GLuint id = 0;
        int width = 0, height = 0;
    };
    struct Target {
        GLuint fbo = 0;
        Texture texture;
    };
    struct Program {
        GLuint id = 0;
        GLint projection = -1, sampler = -1;
        std::unordered_map<std::string, GLint> uniforms;
    };
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Glyph {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // in the atlas page
        int advance = 0;
    };
    struct Font {
        TTF_Font* ttf = nullptr;
        int line_skip = 0;
        std::vector<Texture> pages;
        int pen_x = 0, pen_y = 0, row_h = 0;  // packing on the last page
        std::unordered_map<std::uint32_t, Glyph> glyphs;
    };

    bool init_gl();
    void release_gl();
    bool make_target(int w, int h, Target& t);
    void free_target(Target& t);
    Texture upload(SDL_Surface* surface);
    const Texture* sprite_texture(const std::string& file);
    Font* font_for(const FontAsset& asset);
    const Glyph& glyph_for(Font& font, std::uint32_t code);
    bool build_program(const std::string& fragment_source, Program& out, std::string& log) const;
    void use_target(GLuint fbo, int w, int h, bool window);
    void quad(const Texture& tex, const float (&xy)[8], float u0, float v0, float u1, float v1,
              Color color, double alpha);
    void flush();

    SdlWindow& window_;
    GlApi gl_;
    bool ok_ = false;
    std::string error_;

    Program base_;
    std::map<std::string, Program> shaders_;  // by file; id 0 when it failed to build
    Program* current_ = &base_;
    GLuint vbo_ = 0;
    Texture white_;
    Target canvas_[2];
    int drawing_ = 0, shown_ = -1;  // canvas being drawn, canvas last presented
    bool in_frame_ = false;

    std::map<int, Target> surfaces_;
    int next_surface_ = 1;
    int target_ = 0;
    bool target_missing_ = false;
    float projection_[4] = {1, 1, 0, 0};

    std::unordered_map<std::string, Texture> textures_;   // by file; id 0 when it failed to load
    std::map<std::string, std::unique_ptr<Font>> fonts_;  // by file and size

    std::vector<Vertex> batch_;
    GLuint batch_texture_ = 0;
    std::function<void()> overlay_;
};

}  // namespace rt
