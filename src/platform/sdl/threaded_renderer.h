#pragma once
// Drawing off the step thread. The game draws into a recorded list on the
// step thread; a render thread, which owns the GL context, rasterises and
// presents it. So the step thread never waits on a frame, and keeps pumping
// input while one is drawn. What the game must know at once (does a surface
// exist, can a shader be used) is answered on the step thread.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "runtime/draw_list.h"

namespace rt {

class ThreadedRenderer final : public DrawRecorder {
public:
    // Takes the window's GL context over to the render thread; gives it back when destroyed.
    ThreadedRenderer(SdlWindow& window, SdlRenderer& gl);
    ~ThreadedRenderer() override;
    ThreadedRenderer(const ThreadedRenderer&) = delete;
    ThreadedRenderer& operator=(const ThreadedRenderer&) = delete;

    bool ok() const { return gl_.ok(); }
    const std::string& error() const { return gl_.error(); }

    void begin_frame(Color background) override;
    void end_frame() override;  // hands the frame to the render thread
    int surface_create(int width, int height) override;
    bool surface_exists(int id) const override { return surfaces_.count(id) > 0; }
    void surface_free(int id) override;
    // Waits for the frames already handed over, then saves the last one shown.
    bool screenshot(const std::string& path) override;

    void discard_all_surfaces();
    void context_lost();
    // Drawn over the game's frame; it runs on the step thread, into the frame's list.
    void set_overlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

    // Whether the render thread would start on a frame at once.
    bool ready() const;
    // Blocks until every frame handed over is presented.
    void wait_idle();
    // Each presented frame then holds the render thread this much longer, as a
    // swap bound to the display or a slow GPU would; `stall` more once a second.
    void set_frame_cost(double seconds, double stall_seconds = 0);
    long frames_presented() const;

protected:
    bool shader_usable(const ShaderAsset& shader) override;

private:
    void run();
    void execute(std::vector<DrawCall>& calls);
    int back_id(int id) const;
    // Runs fn on the render thread after the frames handed over, and waits for it.
    void on_render_thread(const std::function<void()>& fn);

    SdlWindow& window_;
    SdlRenderer& gl_;
    std::function<void()> overlay_;

    // Step thread only.
    std::set<int> surfaces_;
    int next_surface_ = 1;
    bool in_frame_ = false;
    std::map<std::string, bool> shader_usable_;  // by file

    // Shared with the render thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<DrawCall> handed_;  // the next frame, with what happened to surfaces before it
    bool frame_waiting_ = false, drawing_ = false, quit_ = false;
    const std::function<void()>* job_ = nullptr;
    std::vector<int> lost_;  // surfaces the GL side could not make
    double frame_cost_ = 0, stall_ = 0;
    long presented_ = 0;

    // Render thread only.
    std::map<int, int> back_ids_;
    double last_stall_ = 0;

    std::thread thread_;
};

}  // namespace rt
