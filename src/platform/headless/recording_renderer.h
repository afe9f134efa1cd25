#pragma once
// A renderer that draws nothing and records every call of the last frame.
#include <map>
#include <string>
#include <vector>

#include "runtime/draw_list.h"

namespace rt {

class RecordingRenderer final : public DrawRecorder {
public:
    void begin_frame(Color background) override;
    void end_frame() override;
    int surface_create(int width, int height) override;
    bool surface_exists(int id) const override { return surfaces_.count(id) > 0; }
    void surface_free(int id) override { surfaces_.erase(id); }
    bool screenshot(const std::string&) override { return false; }

    // The platform losing every surface (the display went away).
    void discard_all_surfaces() { surfaces_.clear(); }
    std::size_t surface_count() const { return surfaces_.size(); }
    const std::vector<DrawCall>& last_frame() const { return last_; }
    std::vector<DrawCall> last_frame(DrawCall::Kind k) const;
    long frames() const { return frames_; }
    Color last_background() const { return background_; }

private:
    std::vector<DrawCall> last_;
    std::map<int, std::pair<int, int>> surfaces_;
    int next_surface_ = 1;
    long frames_ = 0;
    Color background_ = 0;
};

}  // namespace rt
