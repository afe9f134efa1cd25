/*
 * Collects calls during a frame and publishes them at its end, so readers see the last finished
 * frame.
 */
#include "platform/headless/recording_renderer.h"

namespace rt {

void RecordingRenderer::begin_frame(Color background) {
    calls_.clear();
    target_ = 0;
    background_ = background;
}

void RecordingRenderer::end_frame() {
    last_.swap(calls_);
    calls_.clear();
    ++frames_;
}

std::vector<DrawCall> RecordingRenderer::last_frame(DrawCall::Kind k) const {
    std::vector<DrawCall> out;
    for (const auto& c : last_)
        if (c.kind == k) out.push_back(c);
    return out;
}

int RecordingRenderer::surface_create(int width, int height) {
    // Ids are not reused after a surface is freed, so an old id cannot match a newer surface.
    const int id = next_surface_++;
    surfaces_[id] = {width, height};
    return id;
}

}  // namespace rt
