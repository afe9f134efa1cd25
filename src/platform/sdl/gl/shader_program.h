#pragma once
// Shader programs: our one vertex shader paired with a fragment shader, ours
// or an asset's. Every fragment shader sees the sprite batch's inputs:
// u_texture (unit 0), v_texcoord and v_color (tint in rgb, opacity in a).
#include <map>
#include <string>
#include <unordered_map>

#include "platform/sdl/gl/gl_api.h"
#include "runtime/assets.h"

namespace rt {

// Where the sprite batch's vertex attributes go, in every program.
constexpr GLuint kPositionAttribute = 0, kTexcoordAttribute = 1, kColorAttribute = 2;

struct Program {
    GLuint id = 0;
    GLint projection = -1, sampler = -1;
    std::unordered_map<std::string, GLint> uniforms;  // looked up once each

    // -1 when the program has no such input.
    GLint uniform(const GlApi& gl, const std::string& name);
};

// GLSL 1.10 and ES 1.00 share everything we write once the version line
// matches; an asset may carry its own.
bool build_program(const GlApi& gl, bool gles, const std::string& fragment_source, Program& out,
                   std::string& log);

// The textured, tinted base program and the asset shaders, built on first use.
class Programs {
public:
    bool init(const GlApi& gl, bool gles, std::string& error);
    Program& base() { return base_; }
    // Null when the shader cannot be read or built; that is said once.
    Program* shader(const GlApi& gl, const ShaderAsset& asset);
    void release(const GlApi& gl);
    // After a lost context: the names are dead already.
    void forget();

private:
    bool gles_ = false;
    Program base_;
    std::map<std::string, Program> shaders_;  // by file; id 0 when it failed to build
};

}  // namespace rt
