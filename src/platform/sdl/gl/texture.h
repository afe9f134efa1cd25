#pragma once
// Textures and the framebuffers that draw into them. Every texture is RGBA,
// linearly filtered and clamped at its edges.
#include <SDL.h>

#include <string>
#include <unordered_map>

#include "platform/sdl/gl/gl_api.h"

namespace rt {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// `pixels` tightly packed RGBA rows, or null for an undefined picture.
Texture make_texture(const GlApi& gl, int width, int height, const void* pixels);
// Any SDL surface, converted to RGBA; id 0 when that fails.
Texture upload_texture(const GlApi& gl, SDL_Surface* surface);
void free_texture(const GlApi& gl, Texture& t);

// A texture with a framebuffer drawing into it.
struct Target {
    GLuint fbo = 0;
    Texture texture;
};

// Leaves the new target bound and cleared to transparent; false (and nothing
// made) when the framebuffer is incomplete.
bool make_target(const GlApi& gl, int width, int height, Target& t);
void free_target(const GlApi& gl, Target& t);

// Sprite images by file, loaded on first use.
class SpriteTextures {
public:
    // Null when the file cannot be loaded; that is said once.
    const Texture* get(const GlApi& gl, const std::string& file);
    void release(const GlApi& gl);
    // After a lost context: the names are dead already.
    void forget() { textures_.clear(); }

private:
    std::unordered_map<std::string, Texture> textures_;  // id 0 when it failed to load
};

}  // namespace rt
