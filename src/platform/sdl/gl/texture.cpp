/*
 * Creates GL textures and framebuffer targets and caches sprite images by file name. Image pixels
 * go from SDL_image to a converted RGBA surface, then through a packed copy into make_texture,
 * which targets also use, with no pixels. An id of 0 marks failure or nothing held, and the free
 * functions reset their argument to it, so freeing twice does nothing more.
 */
#include "platform/sdl/gl/texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace rt {

Texture make_texture(const GlApi& gl, int width, int height, const void* pixels) {
    Texture t;
    t.width = width;
    t.height = height;
    gl.GenTextures(1, &t.id);
    gl.BindTexture(GL_TEXTURE_2D, t.id);
    // Only level 0 is uploaded, so the texture needs a filter without mipmaps to be complete. GLES
    // 2.0 also demands edge clamping when a side is not a power of two.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return t;
}

Texture upload_texture(const GlApi& gl, SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    // GLES 2.0 has no row-length setting, so rows must be tightly packed.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // SDL may pad its rows: 3 pixels take 12 bytes, but with a pitch of 16 the next row starts 4
    // bytes further on, so copying the whole block at once would skew the picture.
    for (int row = 0; row < rgba->h; ++row)
        std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch, rgba->w * 4,
                    pixels.data() + static_cast<std::size_t>(row) * rgba->w * 4);
    const Texture t = make_texture(gl, rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
    return t;
}

void free_texture(const GlApi& gl, Texture& t) {
    if (t.id) gl.DeleteTextures(1, &t.id);
    t = Texture{};
}

bool make_target(const GlApi& gl, int width, int height, Target& t) {
    t.texture = make_texture(gl, width, height, nullptr);
    gl.GenFramebuffers(1, &t.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture.id, 0);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        gl.ClearColor(0, 0, 0, 0);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    } else {
        free_target(gl, t);
    }
    return complete;
}

void free_target(const GlApi& gl, Target& t) {
    if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo);
    free_texture(gl, t.texture);
    t = Target{};
}

const Texture* SpriteTextures::get(const GlApi& gl, const std::string& file) {
    auto it = textures_.find(file);
    if (it == textures_.end()) {
        Texture t;
        if (SDL_Surface* s = IMG_Load(file.c_str())) {
            t = upload_texture(gl, s);
            SDL_FreeSurface(s);
        } else {
            std::fprintf(stderr, "zorvane: cannot load %s: %s\n", file.c_str(), IMG_GetError());
        }
        // A failed load is stored too, with id 0, so the file is not tried again until release()
        // or forget() empties the cache.
        it = textures_.emplace(file, t).first;
    }
    // Map elements stay put when others are added, so the pointer lasts until the cache is
    // emptied.
    return it->second.id ? &it->second : nullptr;
}

void SpriteTextures::release(const GlApi& gl) {
    for (auto& [file, t] : textures_) free_texture(gl, t);
    textures_.clear();
}

}  // namespace rt
