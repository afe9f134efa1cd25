/*
 * Builds GL programs from one fixed vertex shader and a varying fragment shader, and keeps them
 * for reuse. The base program is built up front and its failure is an error for the caller; asset
 * shaders are read, compiled and linked when first requested. Callers hold plain pointers to the
 * cached programs, so these must be dropped before release or forget empties the cache.
 */
#include "platform/sdl/gl/shader_program.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace rt {

namespace {

// u_projection carries the scale in xy and the offset in zw. With a scale of 2 / 720 and an offset
// of -1, x = 0 lands on -1 and x = 720 on 1.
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

// GLES fragment shaders have no default float precision and must state one; the guard keeps the
// line away from desktop GLSL.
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

bool read_text_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

GLuint compile(const GlApi& gl, bool gles, GLenum kind, const std::string& body, std::string& log) {
    std::string src = body;
    // A version line has to come before any other code, so one is put in front only if the source
    // has none.
    if (src.find("#version") == std::string::npos)
        src = (gles ? "#version 100\n" : "#version 110\n") + src;
    const GLuint sh = gl.CreateShader(kind);
    const char* text = src.c_str();
    gl.ShaderSource(sh, 1, &text, nullptr);
    gl.CompileShader(sh);
    GLint okay = 0;
    gl.GetShaderiv(sh, GL_COMPILE_STATUS, &okay);
    if (!okay) {
        char buf[2048] = {};
        gl.GetShaderInfoLog(sh, sizeof buf, nullptr, buf);
        log = buf;
        gl.DeleteShader(sh);
        return 0;
    }
    return sh;
}

}  // namespace

GLint Program::uniform(const GlApi& gl, const std::string& name) {
    auto it = uniforms.find(name);
    // A location of -1 is stored too, so a name the program lacks is asked for only once.
    if (it == uniforms.end())
        it = uniforms.emplace(name, gl.GetUniformLocation(id, name.c_str())).first;
    return it->second;
}

bool build_program(const GlApi& gl, bool gles, const std::string& fragment_source, Program& out,
                   std::string& log) {
    const GLuint vs = compile(gl, gles, GL_VERTEX_SHADER, kVertexSource, log);
    if (!vs) return false;
    const GLuint fs = compile(gl, gles, GL_FRAGMENT_SHADER, fragment_source, log);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    const GLuint prog = gl.CreateProgram();
    gl.AttachShader(prog, vs);
    gl.AttachShader(prog, fs);
    // Locations take effect at link time, so they are bound before it. Fixed slots let the batch
    // set up its attributes alike for any program.
    gl.BindAttribLocation(prog, kPositionAttribute, "a_position");
    gl.BindAttribLocation(prog, kTexcoordAttribute, "a_texcoord");
    gl.BindAttribLocation(prog, kColorAttribute, "a_color");
    gl.LinkProgram(prog);
    // GL keeps an attached shader alive until its program goes, so these names can be given up
    // whether or not the link worked.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
        char buf[2048] = {};
        gl.GetProgramInfoLog(prog, sizeof buf, nullptr, buf);
        log = buf;
        gl.DeleteProgram(prog);
        return false;
    }
    // Written only after a successful link; a failed build leaves the id as it was.
    out.id = prog;
    out.projection = gl.GetUniformLocation(prog, "u_projection");
    out.sampler = gl.GetUniformLocation(prog, "u_texture");
    // Locations belong to one linked program, so any from an earlier build would be wrong.
    out.uniforms.clear();
    // Setting the sampler needs the program in use. The value stays with the program, so once is
    // enough.
    gl.UseProgram(prog);
    if (out.sampler >= 0) gl.Uniform1i(out.sampler, 0);
    return true;
}

bool Programs::init(const GlApi& gl, bool gles, std::string& error) {
    gles_ = gles;
    std::string log;
    if (!build_program(gl, gles_, kBaseFragmentSource, base_, log)) {
        error = "base shader: " + log;
        return false;
    }
    return true;
}

Program* Programs::shader(const GlApi& gl, const ShaderAsset& asset) {
    auto it = shaders_.find(asset.file);
    if (it == shaders_.end()) {
        Program p;
        std::string source, log;
        if (!read_text_file(asset.file, source))
            std::fprintf(stderr, "zorvane: cannot read shader %s\n", asset.file.c_str());
        else if (!build_program(gl, gles_, source, p, log))
            std::fprintf(stderr, "zorvane: shader %s: %s\n", asset.name.c_str(), log.c_str());
        // A failed shader is kept with id 0, so it is not rebuilt on later requests. Map nodes do
        // not move, so pointers handed out stay valid as others are added.
        it = shaders_.emplace(asset.file, std::move(p)).first;
    }
    return it->second.id ? &it->second : nullptr;
}

void Programs::release(const GlApi& gl) {
    for (auto& [file, p] : shaders_)
        if (p.id) gl.DeleteProgram(p.id);
    if (base_.id) gl.DeleteProgram(base_.id);
    forget();
}

void Programs::forget() {
    shaders_.clear();
    // Reset in place: a pointer to the base program stays valid, but its id of 0 makes the batch
    // discard quads.
    base_ = Program{};
}

}  // namespace rt
