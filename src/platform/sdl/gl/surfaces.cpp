/*
 * Keeps render targets in a map under ids counted up from 1, so 0 can mean failure and a freed id
 * is not handed out again.
 */
#include "platform/sdl/gl/surfaces.h"

namespace rt {

int Surfaces::create(const GlApi& gl, int width, int height) {
    Target t;
    if (!make_target(gl, width, height, t)) return 0;
    const int id = next_id_++;
    live_[id] = t;
    return id;
}

const Target* Surfaces::find(int id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : &it->second;
}

// An unknown id is ignored, so a second free does nothing.
void Surfaces::free(const GlApi& gl, int id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    free_target(gl, it->second);
    live_.erase(it);
}

void Surfaces::discard_all(const GlApi& gl) {
    for (auto& [id, t] : live_) free_target(gl, t);
    live_.clear();
}

}  // namespace rt
