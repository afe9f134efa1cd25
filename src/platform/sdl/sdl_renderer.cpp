/*
 * Draws sprites, text, rectangles and surfaces through OpenGL as textured quads gathered into one
 * batch. quad() queues two triangles and flush() sends the batch, so a change of texture, target,
 * shader or uniform has to come after a flush, or quads already queued would be drawn with the new
 * state. A frame runs from begin_frame, which binds and clears one of a pair of canvases, to
 * end_frame, which copies that canvas letterboxed into the window, swaps, and turns to the other
 * canvas. Textures, glyphs and shaders are made on first use and cached, failed loads included. A
 * target_ of -1 means the bound framebuffer is not known, which makes the next set_target bind
 * again.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

namespace rt {

namespace {

// Side in texels of the square pages that glyph_for packs glyphs into; one RGBA page takes 1024 *
// 1024 * 4 bytes, or 4 MiB.
constexpr int kAtlasSize = 1024;
// Fixed attribute slots. build_program binds them before linking, so flush can describe the vertex
// layout the same way whichever program is current.
constexpr GLuint kPosition = 0, kTexcoord = 1, kColor = 2;

// Every fragment shader, ours or an asset, sees these inputs.
constexpr const char* kVertexSource = R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texcoord = a_texcoord;
    v_color = a_color;
}
)";

// GLES has no default float precision in fragment shaders, so it must be declared there; the guard
// hides that line from desktop GLSL 1.10, which lacks the statement.
constexpr const char* kBaseFragmentSource = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;
}
)";

// Clamps first, so values outside 0..1 cannot wrap in the narrowing cast; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t to_byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Next code point of UTF-8 text; malformed bytes stand for themselves.
std::uint32_t next_code_point(const std::string& s, std::size_t& i) {
    // The caller must keep i below s.size(). At least one byte is consumed per call, so a loop
    // over the text ends.
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many continuation bytes to expect. A stray continuation byte such as
    // 0x80 falls through to 0 and is returned as it is.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // Strips the length marker from the lead byte. For E2 82 AC this leaves 2; the loop then gives
    // 2 * 64 + 2 = 130 and 130 * 64 + 44 = 8364, which is U+20AC.
    std::uint32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // Stops at the end of the text or at a byte that is not a continuation, leaving that byte for
    // the next call; a sequence cut short yields the bits gathered so far.
    while (extra-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

// Splits at '#', which is itself dropped. There is at least one line, and empty ones are kept:
// "A##B" gives three lines, and a trailing '#' adds an empty last line that still counts towards
// the block height in draw_text.
std::vector<std::vector<std::uint32_t>> split_lines(const std::string& text) {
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

// Reads the bytes without line-ending conversion. On failure out is left untouched; an empty file
// counts as success.
bool read_text_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

// The steps depend on one another: GL entry points need the window's context, and init_gl needs
// the entry points. A failure records its reason in error_ and returns before ok_ is assigned; the
// public drawing calls test ok_ before touching GL.
SdlRenderer::SdlRenderer(SdlWindow& window) : window_(window) {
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

SdlRenderer::~SdlRenderer() {
    // This entry point is null if loading never got that far, and then there are no GL objects to
    // delete.
    if (gl_.DeleteTextures) release_gl();
    // release_gl empties the glyph pages but leaves the fonts open, so they are closed here. An
    // entry whose font failed to open holds a null ttf.
    for (auto& [key, font] : fonts_)
        if (font->ttf) TTF_CloseFont(font->ttf);
    fonts_.clear();
}

// Builds what drawing needs before any asset is loaded: base shader, vertex buffer, white texel
// and canvases. context_lost runs it again, so it must not rely on GL state left from before.
bool SdlRenderer::init_gl() {
    std::string log;
    if (!build_program(kBaseFragmentSource, base_, log)) {
        error_ = "base shader: " + log;
        return false;
    }
    current_ = &base_;
    gl_.GenBuffers(1, &vbo_);
    // A single white texel lets draw_rect share the textured path: white times the vertex colour
    // is the colour itself. All four bytes are equal, so byte order does not matter.
    const std::uint32_t white = 0xFFFFFFFF;
    white_.width = white_.height = 1;
    gl_.GenTextures(1, &white_.id);
    gl_.BindTexture(GL_TEXTURE_2D, white_.id);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete, so a plain filter has to be set.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    for (Target& c : canvas_)
        if (!make_target(kCanvasWidth, kCanvasHeight, c)) {
            error_ = "canvas framebuffer incomplete";
            return false;
        }
    // With the factors below, alpha 0.5 drawn over alpha 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75.
    gl_.Enable(GL_BLEND);
    // Colour blends over what is there; alpha accumulates, so surfaces keep coverage.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    use_target(canvas_[drawing_].fbo, kCanvasWidth, kCanvasHeight, false);
    return true;
}

// Deletes the GL objects while the context is still alive. Open fonts stay in fonts_, so their
// glyphs can be rendered again later.
void SdlRenderer::release_gl() {
    // Dropped before the surfaces go, because discard_all_surfaces flushes and would otherwise
    // draw the leftover quads.
    batch_.clear();
    discard_all_surfaces();
    for (Target& c : canvas_) free_target(c);
    for (auto& [file, t] : textures_)
        if (t.id) gl_.DeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [key, font] : fonts_) {
        for (Texture& p : font->pages) gl_.DeleteTextures(1, &p.id);
        // Pages and glyphs must be emptied together: a cached glyph holds an index into pages.
        font->pages.clear();
        font->glyphs.clear();
        font->pen_x = font->pen_y = font->row_h = 0;
    }
    for (auto& [file, p] : shaders_)
        if (p.id) gl_.DeleteProgram(p.id);
    shaders_.clear();
    if (base_.id) gl_.DeleteProgram(base_.id);
    base_ = Program{};
    // The current program may have been one of the entries just erased from shaders_.
    current_ = &base_;
    if (white_.id) gl_.DeleteTextures(1, &white_.id);
    white_ = Texture{};
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    vbo_ = 0;
    // No canvas holds a finished picture any more, so screenshot refuses until the next end_frame.
    shown_ = -1;
}

void SdlRenderer::context_lost() {
    // The names are dead already; forget them rather than delete them.
    batch_.clear();
    surfaces_.clear();
    textures_.clear();
    shaders_.clear();
    for (auto& [key, font] : fonts_) {
        font->pages.clear();
        font->glyphs.clear();
        font->pen_x = font->pen_y = font->row_h = 0;
    }
    for (Target& c : canvas_) c = Target{};
    base_ = Program{};
    white_ = Texture{};
    vbo_ = 0;
    shown_ = -1;
    // Entry points are fetched again before anything is rebuilt, as they may belong to the old
    // context. Sprites, glyphs and asset shaders are not reloaded here; they return on their next
    // use. Surfaces are gone, and their ids no longer exist.
    ok_ = gl_.load() && init_gl();
}

// Links the shared vertex shader with the given fragment source. On failure it returns false with
// the driver's message in log and leaves out unchanged, so a cached Program keeps its id of 0.
bool SdlRenderer::build_program(const std::string& fragment_source, Program& out,
                                std::string& log) const {
    // GLSL 1.10 and ES 1.00 share everything we write once the version line matches.
    const std::string version = window_.gles() ? "#version 100\n" : "#version 110\n";
    // Returns 0 on failure, after deleting the shader object and copying its log.
    auto compile = [&](GLenum kind, const std::string& body) -> GLuint {
        std::string src = body;
        // An asset may carry its own version line; otherwise ours goes first.
        if (src.find("#version") == std::string::npos) src = version + src;
        const GLuint sh = gl_.CreateShader(kind);
        const char* text = src.c_str();
        gl_.ShaderSource(sh, 1, &text, nullptr);
        gl_.CompileShader(sh);
        GLint okay = 0;
        gl_.GetShaderiv(sh, GL_COMPILE_STATUS, &okay);
        if (!okay) {
            char buf[2048] = {};
            gl_.GetShaderInfoLog(sh, sizeof buf, nullptr, buf);
            log = buf;
            gl_.DeleteShader(sh);
            return 0;
        }
        return sh;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexSource);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    if (!fs) {
        gl_.DeleteShader(vs);
        return false;
    }
    const GLuint prog = gl_.CreateProgram();
    gl_.AttachShader(prog, vs);
    gl_.AttachShader(prog, fs);
    // Attribute locations take effect at link time, so these calls must come before LinkProgram.
    gl_.BindAttribLocation(prog, kPosition, "a_position");
    gl_.BindAttribLocation(prog, kTexcoord, "a_texcoord");
    gl_.BindAttribLocation(prog, kColor, "a_color");
    gl_.LinkProgram(prog);
    // The program keeps attached shaders alive; deleting them now means they go when the program
    // does.
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint linked = 0;
    gl_.GetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
        char buf[2048] = {};
        gl_.GetProgramInfoLog(prog, sizeof buf, nullptr, buf);
        log = buf;
        gl_.DeleteProgram(prog);
        return false;
    }
    out.id = prog;
    out.projection = gl_.GetUniformLocation(prog, "u_projection");
    out.sampler = gl_.GetUniformLocation(prog, "u_texture");
    // Locations belong to one linked program, so cached ones cannot carry over.
    out.uniforms.clear();
    // Uniform1i acts on the program in use. The sampler is set once to unit 0, the unit flush
    // binds the batch texture to. flush selects its own program before drawing, so nothing needs
    // restoring here.
    gl_.UseProgram(prog);
    if (out.sampler >= 0) gl_.Uniform1i(out.sampler, 0);
    return true;
}

// Creates a texture and a framebuffer that draws into it. It leaves the new framebuffer bound, so
// callers flush beforehand if quads are waiting and choose a target afterwards.
bool SdlRenderer::make_target(int w, int h, Target& t) {
    t.texture.width = w;
    t.texture.height = h;
    gl_.GenTextures(1, &t.texture.id);
    gl_.BindTexture(GL_TEXTURE_2D, t.texture.id);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES 2.0 samples textures whose sides are not powers of two only with edge clamping and no
    // mipmaps.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.GenFramebuffers(1, &t.fbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture.id, 0);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // The texture was allocated without data, so its contents are undefined until cleared to
        // transparent.
        gl_.ClearColor(0, 0, 0, 0);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    } else {
        free_target(t);
    }
    // Back to whatever was being drawn.
    target_ = -1;
    return complete;
}

void SdlRenderer::free_target(Target& t) {
    if (t.fbo) gl_.DeleteFramebuffers(1, &t.fbo);
    if (t.texture.id) gl_.DeleteTextures(1, &t.texture.id);
    // Zeroing the names makes a second call on the same target harmless.
    t = Target{};
}

// Binds a framebuffer and sets the projection that flush uploads. It does not flush or touch
// target_; callers do both as needed. Width and height must be above zero, since both are
// divisors.
void SdlRenderer::use_target(GLuint fbo, int w, int h, bool window) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl_.Viewport(0, 0, w, h);
    // Off-screen targets keep row 0 at the top, so their textures sample upright;
    // the window's framebuffer has row 0 at the bottom.
    projection_[0] = 2.0f / static_cast<float>(w);
    // Off-screen, y = 0 maps to -1, GL's row 0, and y = h maps to 1. For the window the sign
    // turns: y = 0 maps to 1, the top edge, and y = h to -1.
    projection_[1] = (window ? -2.0f : 2.0f) / static_cast<float>(h);
    projection_[2] = -1;
    projection_[3] = window ? 1.0f : -1.0f;
}

void SdlRenderer::begin_frame(Color background) {
    if (!ok_) return;
    flush();
    in_frame_ = true;
    // end_frame leaves the window bound and the canvases swapped, so set_target must not take its
    // shortcut for an unchanged target.
    target_ = -1;
    set_target(0);
    gl_.ClearColor(red_of(background) / 255.0f, green_of(background) / 255.0f,
                   blue_of(background) / 255.0f, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

void SdlRenderer::end_frame() {
    if (!ok_) return;
    flush();
    // The overlay is drawn into the canvas on top of the game's picture, so it is letterboxed with
    // it and appears in screenshots. It runs with the base shader, and the game's choice is put
    // back afterwards.
    if (overlay_) {
        set_target(0);
        Program* was = current_;
        current_ = &base_;
        overlay_();
        flush();
        current_ = was;
    }
    in_frame_ = false;

    const Letterbox box = window_.letterbox_pixels();
    int w = 0, h = 0;
    window_.drawable_size(w, h);
    // A drawable size of 0 would divide by zero in the projection, hence the minimum of 1.
    use_target(0, std::max(w, 1), std::max(h, 1), true);
    target_ = -1;
    // Black covers the whole window first; what the canvas quad leaves uncovered becomes the bars.
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    Program* was = current_;
    current_ = &base_;
    // The canvas's alpha may be below 1 where translucent things were drawn; blending it would
    // darken the picture against the black. The flush below must happen before blending is turned
    // on again.
    gl_.Disable(GL_BLEND);
    const auto l = static_cast<float>(box.x), t = static_cast<float>(box.y);
    const auto r = static_cast<float>(box.x + box.width),
               b = static_cast<float>(box.y + box.height);
    const float xy[8] = {l, t, r, t, r, b, l, b};
    quad(canvas_[drawing_].texture, xy, 0, 0, 1, 1, kWhite, 1);
    flush();
    gl_.Enable(GL_BLEND);
    current_ = was;
    SDL_GL_SwapWindow(window_.handle());
    // The finished canvas is kept for screenshot while the next frame goes to the other: 0 ^ 1 =
    // 1, then 1 ^ 1 = 0.
    shown_ = drawing_;
    drawing_ ^= 1;
}

// Returns the new surface's id, or 0 on failure; 0 can serve for that because set_target uses it
// for the canvas.
int SdlRenderer::surface_create(int width, int height) {
    if (!ok_ || width < 1 || height < 1) return 0;
    flush();
    Target t;
    // make_target resets target_ to -1, so the old value is saved first and selected again below,
    // with 0 standing in if no target was known.
    const int restore = target_;
    if (!make_target(width, height, t)) return 0;
    const int id = next_surface_++;
    surfaces_[id] = t;
    set_target(restore < 0 ? 0 : restore);
    return id;
}

bool SdlRenderer::surface_exists(int id) const { return surfaces_.count(id) != 0; }

void SdlRenderer::surface_free(int id) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) return;
    // Queued quads may sample this surface or be meant for it, so they are drawn before its
    // texture is deleted.
    flush();
    free_target(it->second);
    surfaces_.erase(it);
    // Drawing is then dropped, not sent elsewhere, until set_target picks a target again.
    if (target_ == id) target_missing_ = true;
}

void SdlRenderer::discard_all_surfaces() {
    flush();
    for (auto& [id, t] : surfaces_) free_target(t);
    surfaces_.clear();
    // Target 0 is the canvas and -1 is unknown; neither is a surface that could have been lost.
    if (target_ > 0) target_missing_ = true;
}

// Selects the canvas for 0 or a surface by id. An unknown id is still remembered in target_, but
// target_missing_ makes the drawing calls do nothing.
void SdlRenderer::set_target(int surface) {
    if (!ok_) return;
    // Choosing the same target costs no flush. A missing one is looked up again, in case it exists
    // by now.
    if (surface == target_ && !target_missing_) return;
    flush();
    target_ = surface;
    target_missing_ = false;
    if (surface == 0) {
        use_target(canvas_[drawing_].fbo, kCanvasWidth, kCanvasHeight, false);
        return;
    }
    auto it = surfaces_.find(surface);
    if (it == surfaces_.end()) {
        target_missing_ = true;
        return;
    }
    use_target(it->second.fbo, it->second.texture.width, it->second.texture.height, false);
}

// Replaces colour and alpha across the whole target without blending. The flush keeps the order,
// so quads queued earlier do not land on top of the cleared area.
void SdlRenderer::clear(Color color, double alpha) {
    if (!ok_ || target_missing_) return;
    flush();
    gl_.ClearColor(red_of(color) / 255.0f, green_of(color) / 255.0f, blue_of(color) / 255.0f,
                   static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

// Copies the pixels to a new texture. The caller still owns and frees the surface; only the
// converted copy is freed here. If conversion fails, the texture comes back without a name.
SdlRenderer::Texture SdlRenderer::upload(SDL_Surface* surface) {
    Texture t;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return t;
    t.width = rgba->w;
    t.height = rgba->h;
    gl_.GenTextures(1, &t.id);
    gl_.BindTexture(GL_TEXTURE_2D, t.id);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GLES 2.0 has no row-length setting, so rows must be tightly packed.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(t.width) * t.height * 4);
    for (int row = 0; row < t.height; ++row)
        std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch, t.width * 4,
                    pixels.data() + static_cast<std::size_t>(row) * t.width * 4);
    // Stated explicitly because the setting is shared GL state; with 1, rows are read with no
    // padding between them.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels.data());
    SDL_FreeSurface(rgba);
    return t;
}

const SdlRenderer::Texture* SdlRenderer::sprite_texture(const std::string& file) {
    auto it = textures_.find(file);
    if (it == textures_.end()) {
        Texture t;
        if (SDL_Surface* s = IMG_Load(file.c_str())) {
            t = upload(s);
            SDL_FreeSurface(s);
        } else {
            std::fprintf(stderr, "zorvane: cannot load %s: %s\n", file.c_str(), IMG_GetError());
        }
        // A failed load is cached too, so a missing file is reported once and not retried on every
        // draw.
        it = textures_.emplace(file, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

// The corners in xy run top-left, top-right, bottom-right, bottom-left, matching the texture
// corners from (u0, v0) to (u1, v1). Colour and alpha travel in the vertices, so a change of tint
// does not break the batch.
void SdlRenderer::quad(const Texture& tex, const float (&xy)[8], float u0, float v0, float u1,
                       float v1, Color color, double alpha) {
    if (tex.id != batch_texture_) {
        flush();
        batch_texture_ = tex.id;
    }
    const std::uint8_t r = static_cast<std::uint8_t>(red_of(color)),
                       g = static_cast<std::uint8_t>(green_of(color)),
                       b = static_cast<std::uint8_t>(blue_of(color)), a = to_byte(alpha);
    const Vertex c0{xy[0], xy[1], u0, v0, r, g, b, a}, c1{xy[2], xy[3], u1, v0, r, g, b, a},
        c2{xy[4], xy[5], u1, v1, r, g, b, a}, c3{xy[6], xy[7], u0, v1, r, g, b, a};
    // Two triangles sharing the diagonal from c0 to c2, since the batch is drawn as plain
    // triangles.
    batch_.insert(batch_.end(), {c0, c1, c2, c0, c2, c3});
}

// Draws the queued vertices in order and empties the batch. It sets program, projection, texture
// and buffer itself, so other code may bind textures or programs in between without harm.
void SdlRenderer::flush() {
    if (batch_.empty()) return;
    // A program without a name cannot draw, so the base shader takes over.
    if (!current_->id) current_ = &base_;
    gl_.UseProgram(current_->id);
    if (current_->projection >= 0) gl_.Uniform4fv(current_->projection, 1, projection_);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, batch_texture_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
                   batch_.data(), GL_STREAM_DRAW);
    gl_.EnableVertexAttribArray(kPosition);
    gl_.EnableVertexAttribArray(kTexcoord);
    gl_.EnableVertexAttribArray(kColor);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // With a buffer bound, these pointer arguments are byte offsets into it, not addresses.
    gl_.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, x)));
    gl_.VertexAttribPointer(kTexcoord, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    gl_.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(Vertex, r)));
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

namespace {

// Corners of a w x h box whose top-left lies at (ox, oy) from the anchor, scaled,
// turned counter-clockwise on a y-down screen and moved to (x, y).
void place_box(double ox, double oy, double w, double h, double x, double y, double xscale,
               double yscale, double angle_deg, float (&xy)[8]) {
    const double rad = angle_deg * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const double px[4] = {ox, ox + w, ox + w, ox};
    const double py[4] = {oy, oy, oy + h, oy + h};
    for (int k = 0; k < 4; ++k) {
        const double dx = px[k] * xscale, dy = py[k] * yscale;
        // At 90 degrees c is 0 and s is 1, so a point 10 to the right of the anchor lands at (x, y
        // - 10), straight up on the screen. Scaling happens before turning, and a negative scale
        // mirrors the box about the anchor.
        xy[2 * k] = static_cast<float>(x + dx * c + dy * s);
        xy[2 * k + 1] = static_cast<float>(y - dx * s + dy * c);
    }
}

}  // namespace

void SdlRenderer::draw_sprite(const Sprite& sprite, int frame, double x, double y, double xscale,
                              double yscale, double angle_deg, Color tint, double alpha) {
    if (!ok_ || target_missing_ || sprite.frames < 1) return;
    // Wraps in both directions: with 4 frames, 5 becomes 1 and -1 becomes (-1 + 4) % 4 = 3.
    frame = ((frame % sprite.frames) + sprite.frames) % sprite.frames;
    // A "%d" in the name means one file per frame, whose whole texture is then used; otherwise the
    // frames share a single file.
    const bool per_frame = sprite.file.find("%d") != std::string::npos;
    const Texture* tex = sprite_texture(per_frame ? sprite.frame_file(frame) : sprite.file);
    if (!tex) return;
    float u0 = 0, u1 = 1, v1 = 1;
    if (!per_frame) {
        // Frames of one file lie side by side; half a texel in, so filtering
        // never picks up the neighbouring frame.
        const float inset = sprite.frames > 1 ? 0.5f : 0.0f;
        const auto tw = static_cast<float>(tex->width);
        // With frames 32 wide in a 128-wide texture, frame 1 samples from 32.5 / 128 to 63.5 /
        // 128.
        u0 = (static_cast<float>(frame * sprite.width) + inset) / tw;
        u1 = (static_cast<float>((frame + 1) * sprite.width) - inset) / tw;
        v1 = static_cast<float>(sprite.height) / static_cast<float>(tex->height);
    }
    float xy[8];
    // The negated origin puts the sprite's own anchor point at (x, y), which is also what it turns
    // and scales about.
    place_box(-sprite.xorig, -sprite.yorig, sprite.width, sprite.height, x, y, xscale, yscale,
              angle_deg, xy);
    quad(*tex, xy, u0, 0, u1, v1, tint, alpha);
}

SdlRenderer::Font* SdlRenderer::font_for(const FontAsset& asset) {
    // Each size of a font file is opened and packed separately, as its glyphs are different
    // bitmaps.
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
        // An entry with a null ttf is stored as well, so a font that fails to open is reported
        // once; later calls return null straight away.
        it = fonts_.emplace(key, std::move(f)).first;
    }
    return it->second->ttf ? it->second.get() : nullptr;
}

// Returns the cached glyph, or renders it and packs it into the font's current page, filling rows
// from left to right. A glyph with no bitmap, or one too big for a page, is cached without a page,
// so it still moves the pen but draws nothing.
const SdlRenderer::Glyph& SdlRenderer::glyph_for(Font& font, std::uint32_t code) {
    auto it = font.glyphs.find(code);
    if (it != font.glyphs.end()) return it->second;
    Glyph g;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font.ttf, code, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    // Rendered in white, so the vertex colour alone decides the text colour.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font.ttf, code, SDL_Color{255, 255, 255, 255});
    if (s && s->w > 0 && s->h > 0 && s->w + 2 <= kAtlasSize && s->h + 2 <= kAtlasSize) {
        // Begins a new row when the glyph and its one-texel gap do not fit: width 20 fits at 1000
        // (1021) but not at 1010 (1031). The gap keeps linear filtering from picking up a
        // neighbour.
        if (font.pages.empty() || font.pen_x + s->w + 1 > kAtlasSize) {
            font.pen_x = 1;
            font.pen_y += font.row_h + 1;
            font.row_h = 0;
        }
        // Tested after the row step, since a new row can run past the bottom. Older pages are
        // kept, as their glyphs refer to them by index.
        if (font.pages.empty() || font.pen_y + s->h + 1 > kAtlasSize) {
            Texture page;
            page.width = page.height = kAtlasSize;
            gl_.GenTextures(1, &page.id);
            gl_.BindTexture(GL_TEXTURE_2D, page.id);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // The gaps between glyphs are sampled at glyph edges, so the page has to start out
            // transparent.
            const std::vector<std::uint8_t> clear(kAtlasSize * kAtlasSize * 4, 0);
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasSize, kAtlasSize, 0, GL_RGBA,
                           GL_UNSIGNED_BYTE, clear.data());
            font.pages.push_back(page);
            font.pen_x = font.pen_y = 1;
            font.row_h = 0;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
            for (int row = 0; row < rgba->h; ++row)
                std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                            rgba->w * 4, px.data() + static_cast<std::size_t>(row) * rgba->w * 4);
            // Must precede the bind: flush binds the batch's own texture, and the upload would
            // then go to that one.
            flush();
            gl_.BindTexture(GL_TEXTURE_2D, font.pages.back().id);
            gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, font.pen_x, font.pen_y, rgba->w, rgba->h, GL_RGBA,
                              GL_UNSIGNED_BYTE, px.data());
            g.page = static_cast<int>(font.pages.size()) - 1;
            g.x = font.pen_x;
            g.y = font.pen_y;
            g.w = rgba->w;
            g.h = rgba->h;
            font.pen_x += rgba->w + 1;
            // The tallest glyph so far sets how far down the next row starts.
            font.row_h = std::max(font.row_h, rgba->h);
            SDL_FreeSurface(rgba);
        }
    }
    if (s) SDL_FreeSurface(s);
    return font.glyphs.emplace(code, g).first->second;
}

// Lays the text out around a local origin, then place_box scales and turns each glyph about (x,
// y), so the block moves as one piece.
void SdlRenderer::draw_text(const FontAsset& asset, const std::string& text, double x, double y,
                            double xscale, double yscale, double angle_deg, HAlign halign,
                            VAlign valign, Color color, double alpha) {
    if (!ok_ || target_missing_ || text.empty()) return;
    Font* font = font_for(asset);
    if (!font) return;
    const auto lines = split_lines(text);
    // With a line skip of 20 and three lines the block is 60 high; aligned to the middle, the
    // lines start at -30, -10 and 10.
    const double block_h = static_cast<double>(font->line_skip) * static_cast<double>(lines.size());
    const double top = valign == VAlign::Top      ? 0
                       : valign == VAlign::Middle ? -block_h / 2
                                                  : -block_h;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        double width = 0;
        // Measures the line before drawing, because centre and right alignment need its full
        // width. This also puts its glyphs into the atlas. Kerning is counted the same way in both
        // passes, or the line would sit off its alignment.
        for (std::size_t k = 0; k < line.size(); ++k) {
            width += glyph_for(*font, line[k]).advance;
            if (k > 0) width += TTF_GetFontKerningSizeGlyphs32(font->ttf, line[k - 1], line[k]);
        }
        double pen = halign == HAlign::Left ? 0 : halign == HAlign::Center ? -width / 2 : -width;
        const double line_top = top + static_cast<double>(li) * font->line_skip;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (k > 0) pen += TTF_GetFontKerningSizeGlyphs32(font->ttf, line[k - 1], line[k]);
            const Glyph& g = glyph_for(*font, line[k]);
            if (g.page >= 0) {
                const Texture& page = font->pages[g.page];
                float xy[8];
                place_box(pen, line_top, g.w, g.h, x, y, xscale, yscale, angle_deg, xy);
                const auto size = static_cast<float>(kAtlasSize);
                quad(page, xy, g.x / size, g.y / size, (g.x + g.w) / size, (g.y + g.h) / size,
                     color, alpha);
            }
            // Advances even for a glyph with no bitmap, such as a space.
            pen += g.advance;
        }
    }
}

void SdlRenderer::draw_rect(double x1, double y1, double x2, double y2, Color color, double alpha,
                            bool outline) {
    if (!ok_ || target_missing_) return;
    // Both corners are inside: a rectangle covers whole pixels x1..x2, y1..y2.
    auto fill = [&](double l, double t, double r, double b) {
        const auto fl = static_cast<float>(l), ft = static_cast<float>(t),
                   fr = static_cast<float>(r), fb = static_cast<float>(b);
        const float xy[8] = {fl, ft, fr, ft, fr, fb, fl, fb};
        quad(white_, xy, 0, 0, 1, 1, color, alpha);
    };
    if (!outline) {
        // From (10, 10) to (12, 12) this fills 3 by 3 pixels, hence the added 1 on the far edges.
        fill(x1, y1, x2 + 1, y2 + 1);
        return;
    }
    // The outline is four strips that do not overlap, so a translucent colour is not blended twice
    // at the corners. For y1 = 0 and y2 = 3, the top covers 0..1, the bottom 3..4 and the sides
    // 1..3.
    fill(x1, y1, x2 + 1, y1 + 1);
    // A one-pixel-high rectangle is already complete with its top strip; the tests below likewise
    // skip sides that have no height or would coincide.
    if (y2 > y1) fill(x1, y2, x2 + 1, y2 + 1);
    if (y2 - y1 > 1) {
        fill(x1, y1 + 1, x1 + 1, y2);
        if (x2 > x1) fill(x2, y1 + 1, x2 + 1, y2);
    }
}

void SdlRenderer::draw_surface(int id, double x, double y, Color tint, double alpha) {
    // A surface cannot be drawn into itself: GL leaves sampling the texture being rendered to
    // undefined.
    if (!ok_ || target_missing_ || id == target_) return;
    auto it = surfaces_.find(id);
    if (it == surfaces_.end()) return;
    const Texture& t = it->second.texture;
    const auto l = static_cast<float>(x), top = static_cast<float>(y);
    const float r = l + static_cast<float>(t.width), b = top + static_cast<float>(t.height);
    const float xy[8] = {l, top, r, top, r, b, l, b};
    quad(t, xy, 0, 0, 1, 1, tint, alpha);
}

// Makes the shader current, compiling it on first use. On false the program that was current stays
// in force.
bool SdlRenderer::shader_set(const ShaderAsset& shader) {
    if (!ok_) return false;
    auto it = shaders_.find(shader.file);
    if (it == shaders_.end()) {
        Program p;
        std::string source, log;
        if (!read_text_file(shader.file, source))
            std::fprintf(stderr, "zorvane: cannot read shader %s\n", shader.file.c_str());
        else if (!build_program(source, p, log))
            std::fprintf(stderr, "zorvane: shader %s: %s\n", shader.name.c_str(), log.c_str());
        // A shader that cannot be read or built is cached with id 0, so it is reported once and
        // later calls fail quickly.
        it = shaders_.emplace(shader.file, std::move(p)).first;
    }
    if (!it->second.id) return false;
    flush();
    // current_ points into shaders_, so an entry must not be erased while it is current.
    current_ = &it->second;
    return true;
}

// Sets a float uniform of one to four components on the current asset shader; values must hold
// count floats. With the base shader current the call does nothing.
void SdlRenderer::shader_uniform(const std::string& name, const float* values, int count) {
    if (!ok_ || current_ == &base_ || !current_->id || count < 1 || count > 4) return;
    // Quads already queued must be drawn with the old value.
    flush();
    auto it = current_->uniforms.find(name);
    if (it == current_->uniforms.end())
        it = current_->uniforms.emplace(name, gl_.GetUniformLocation(current_->id, name.c_str()))
                 .first;
    // A name the shader does not use gives -1, which is cached too, so GL is not asked again.
    if (it->second < 0) return;
    // Uniform calls act on the program in use, which need not be current_, since flush selects it
    // only when there is something to draw.
    gl_.UseProgram(current_->id);
    switch (count) {
        case 1:
            gl_.Uniform1fv(it->second, 1, values);
            break;
        case 2:
            gl_.Uniform2fv(it->second, 1, values);
            break;
        case 3:
            gl_.Uniform3fv(it->second, 1, values);
            break;
        default:
            gl_.Uniform4fv(it->second, 1, values);
            break;
    }
}

// Returns early with the base shader current, which spares the batch a needless flush.
void SdlRenderer::shader_reset() {
    if (current_ == &base_) return;
    flush();
    current_ = &base_;
}

// Saves the last finished frame from the canvas end_frame showed, not the one being drawn. Returns
// false before the first frame has been shown, or if the image cannot be created or saved.
bool SdlRenderer::screenshot(const std::string& path) {
    if (!ok_ || shown_ < 0) return false;
    flush();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, canvas_[shown_].fbo);
    // Rows of four-byte pixels are already multiples of 4, so GL writes them without padding,
    // matching the 32-bit surface.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    // Canvas row 0 is the top of the picture, as PNG wants it.
    gl_.ReadPixels(0, 0, kCanvasWidth, kCanvasHeight, GL_RGBA, GL_UNSIGNED_BYTE, shot->pixels);
    // The read left another framebuffer bound, so target_ is invalidated to make set_target bind
    // the drawing canvas again.
    target_ = -1;
    set_target(0);
    // The canvas's alpha is coverage, not part of the picture.
    auto* px = static_cast<std::uint8_t*>(shot->pixels);
    // Alpha is the fourth byte of each RGBA pixel; left alone, the saved image would be
    // see-through where coverage is below full.
    for (int i = 0; i < kCanvasWidth * kCanvasHeight; ++i) px[i * 4 + 3] = 255;
    const bool saved = IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return saved;
}

}  // namespace rt
