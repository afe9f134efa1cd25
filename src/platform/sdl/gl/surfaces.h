#pragma once
// The game's surfaces: render targets by id, which the platform may discard
// at any time. A freed surface's framebuffer is kept for the next surface of
// its size, since screens free and remake theirs as a matter of course.
#include <map>
#include <vector>

#include "platform/sdl/gl/texture.h"

namespace rt {

class Surfaces {
public:
    // Leaves the new surface's framebuffer bound; 0 when it cannot be made.
    int create(const GlApi& gl, int width, int height);
    const Target* find(int id) const;
    bool exists(int id) const { return live_.count(id) != 0; }
    void free(const GlApi& gl, int id);
    // Spare framebuffers go too: the platform takes back all it holds.
    void discard_all(const GlApi& gl);
    // After a lost context: the names are dead already.
    void forget() {
        live_.clear();
        spare_.clear();
    }

private:
    static constexpr std::size_t kSpares = 2;

    std::map<int, Target> live_;
    std::vector<Target> spare_;  // most recently freed last
    int next_id_ = 1;
};

}  // namespace rt
