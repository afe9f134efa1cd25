#pragma once
// The game's surfaces: render targets by id, which the platform may discard
// at any time.
#include <map>

#include "platform/sdl/gl/texture.h"

namespace rt {

class Surfaces {
public:
    // Leaves the new surface's framebuffer bound; 0 when it cannot be made.
    int create(const GlApi& gl, int width, int height);
    const Target* find(int id) const;
    bool exists(int id) const { return live_.count(id) != 0; }
    void free(const GlApi& gl, int id);
    void discard_all(const GlApi& gl);
    // After a lost context: the names are dead already.
    void forget() { live_.clear(); }

private:
    std::map<int, Target> live_;
    int next_id_ = 1;
};

}  // namespace rt
