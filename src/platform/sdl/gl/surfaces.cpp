#include "platform/sdl/gl/surfaces.h"

#include <algorithm>
#include <iterator>

namespace rt {

int Surfaces::create(const GlApi& gl, int width, int height) {
    Target t;
    auto same_size = [&](const Target& s) {
        return s.texture.width == width && s.texture.height == height;
    };
    if (auto it = std::find_if(spare_.rbegin(), spare_.rend(), same_size); it != spare_.rend()) {
        t = *it;
        spare_.erase(std::next(it).base());
        // A new surface starts transparent, as a made one does.
        gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        gl.ClearColor(0, 0, 0, 0);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    } else if (!make_target(gl, width, height, t)) {
        return 0;
    }
    const int id = next_id_++;
    live_[id] = t;
    return id;
}

const Target* Surfaces::find(int id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : &it->second;
}

void Surfaces::free(const GlApi& gl, int id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    if (spare_.size() == kSpares) {
        free_target(gl, spare_.front());
        spare_.erase(spare_.begin());
    }
    spare_.push_back(it->second);
    live_.erase(it);
}

void Surfaces::discard_all(const GlApi& gl) {
    for (auto& [id, t] : live_) free_target(gl, t);
    live_.clear();
    for (Target& t : spare_) free_target(gl, t);
    spare_.clear();
}

}  // namespace rt
