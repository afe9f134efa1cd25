/*
 * Records draw calls on the step thread and replays them into the GL renderer on a render thread
 * that holds the context. end_frame swaps the list into a single waiting slot and wakes run(),
 * which executes it and signals done_. Work that needs an answer from GL, such as a shader build
 * or a screenshot, goes over as a job and blocks the caller. Surface ids are given out while
 * recording and mapped to GL ids during replay; surfaces GL could not make come back through lost_
 * at the next begin_frame.
 */
#include "platform/sdl/threaded_renderer.h"

#include <chrono>

namespace rt {

namespace {
double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

ThreadedRenderer::ThreadedRenderer(SdlWindow& window, SdlRenderer& gl) : window_(window), gl_(gl) {
    // A context can be current on one thread at a time, so it is released here before run() claims
    // it.
    SDL_GL_MakeCurrent(window_.handle(), nullptr);
    thread_ = std::thread([this] { run(); });
}

ThreadedRenderer::~ThreadedRenderer() {
    {
        std::unique_lock lock(mutex_);
        // Frames already handed over are still presented before the thread is told to quit.
        done_.wait(lock, [&] { return !frame_waiting_ && !drawing_ && !job_; });
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
    SDL_GL_MakeCurrent(window_.handle(), window_.context());
}

void ThreadedRenderer::run() {
    SDL_GL_MakeCurrent(window_.handle(), window_.context());
    // The step thread never waits on this one, so it may wait for the display.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || frame_waiting_ || job_; });
        // The order of these tests is the priority: a waiting frame, then a job, then quitting.
        // That is why a job sees the result of the frames handed over before it.
        if (frame_waiting_) {
            std::vector<DrawCall> calls;
            calls.swap(handed_);
            frame_waiting_ = false;
            // Raised under the same lock that lowers frame_waiting_, so ready() and wait_idle()
            // find no gap in which the frame looks finished.
            drawing_ = true;
            const double cost = frame_cost_, stall = stall_;
            // Replay runs unlocked, so the step thread can record and hand over the next frame
            // meanwhile. execute() also takes this mutex itself and would deadlock if it were
            // still held.
            lock.unlock();
            execute(calls);
            double hold = cost;
            const double now = seconds_now();
            // With a cost of 0.004 and a stall of 0.05, a frame at least a second after the last
            // stall holds 0.054 s, the others 0.004 s.
            if (stall > 0 && now - last_stall_ >= 1) hold += stall, last_stall_ = now;
            if (hold > 0) std::this_thread::sleep_for(std::chrono::duration<double>(hold));
            lock.lock();
            drawing_ = false;
            ++presented_;
            done_.notify_all();
            continue;
        }
        // The job runs with mutex_ held, so it must not call ready(), wait_idle() or anything else
        // that locks it.
        if (job_) {
            (*job_)();
            job_ = nullptr;
            done_.notify_all();
            continue;
        }
        if (quit_) break;
    }
    lock.unlock();
    SDL_GL_MakeCurrent(window_.handle(), nullptr);
    // SDL keeps per-thread state (current context, error text) that it frees
    // only for threads it made itself.
    SDL_TLSCleanup();
}

int ThreadedRenderer::back_id(int id) const {
    const auto it = back_ids_.find(id);
    // An id the GL side never made: drawing to or with it is ignored there.
    return it == back_ids_.end() || it->second == 0 ? 1 << 30 : it->second;
}

void ThreadedRenderer::execute(std::vector<DrawCall>& calls) {
    using K = DrawCall::Kind;
    const auto surface_of = [this](int id) { return back_id(id); };
    std::vector<int> lost;
    for (const DrawCall& c : calls) {
        switch (c.kind) {
            case K::FrameBegin:
                gl_.begin_frame(c.color);
                break;
            case K::SurfaceCreate: {
                const int id = gl_.surface_create(static_cast<int>(c.x), static_cast<int>(c.y));
                back_ids_[c.target] = id;
                // The step thread already counts this surface as existing and goes on doing so
                // until a later begin_frame collects the loss.
                if (id == 0 || !gl_.surface_exists(id)) lost.push_back(c.target);
                break;
            }
            case K::SurfaceFree: {
                const auto it = back_ids_.find(c.target);
                if (it != back_ids_.end()) {
                    if (it->second) gl_.surface_free(it->second);
                    back_ids_.erase(it);
                }
                break;
            }
            case K::SurfacesLost:
                gl_.discard_all_surfaces();
                back_ids_.clear();
                break;
            case K::ContextLost:
                gl_.context_lost();
                back_ids_.clear();
                break;
            default:
                replay(c, gl_, surface_of);
                break;
        }
    }
    gl_.end_frame();
    if (!lost.empty()) {
        std::lock_guard lock(mutex_);
        lost_.insert(lost_.end(), lost.begin(), lost.end());
    }
}

void ThreadedRenderer::begin_frame(Color background) {
    {
        std::lock_guard lock(mutex_);
        for (int id : lost_) surfaces_.erase(id);
        lost_.clear();
    }
    in_frame_ = true;
    target_ = 0;
    DrawCall c;
    c.kind = DrawCall::Kind::FrameBegin;
    c.color = background;
    calls_.push_back(c);
}

void ThreadedRenderer::end_frame() {
    if (!in_frame_) return;
    if (overlay_) {
        // The game may have left a surface as the target; the overlay belongs on the frame itself.
        set_target(0);
        overlay_();
    }
    in_frame_ = false;
    {
        std::unique_lock lock(mutex_);
        // Normally the loop hands a frame over only when the thread is free.
        done_.wait(lock, [&] { return !frame_waiting_; });
        // run() left handed_ empty, so the swap passes the list on without copying and gives back
        // an empty one.
        handed_.swap(calls_);
        frame_waiting_ = true;
    }
    calls_.clear();
    wake_.notify_all();
}

int ThreadedRenderer::surface_create(int width, int height) {
    // The id is valid at once, before GL has made anything. Ids are not reused, so late news of a
    // lost surface cannot strike a newer one.
    const int id = next_surface_++;
    surfaces_.insert(id);
    DrawCall c;
    c.kind = DrawCall::Kind::SurfaceCreate;
    c.target = id;
    c.x = width, c.y = height;
    calls_.push_back(c);
    return id;
}

void ThreadedRenderer::surface_free(int id) {
    // Lost or already freed ids stop here, so a second free records nothing.
    if (!surfaces_.erase(id)) return;
    DrawCall c;
    c.kind = DrawCall::Kind::SurfaceFree;
    c.target = id;
    calls_.push_back(c);
}

void ThreadedRenderer::discard_all_surfaces() {
    surfaces_.clear();
    DrawCall c;
    c.kind = DrawCall::Kind::SurfacesLost;
    calls_.push_back(c);
}

void ThreadedRenderer::context_lost() {
    surfaces_.clear();
    // The cached answers belong to the old context, so each shader is tried again on its next use.
    shader_usable_.clear();
    DrawCall c;
    c.kind = DrawCall::Kind::ContextLost;
    calls_.push_back(c);
}

void ThreadedRenderer::on_render_thread(const std::function<void()>& fn) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !job_; });
    // A pointer to the caller's function is enough, because this method does not return until the
    // job has run and job_ is null again.
    job_ = &fn;
    wake_.notify_all();
    done_.wait(lock, [&] { return !job_ && !frame_waiting_ && !drawing_; });
}

bool ThreadedRenderer::shader_usable(const ShaderAsset& shader) {
    auto it = shader_usable_.find(shader.file);
    if (it == shader_usable_.end()) {
        // Built once, on first use; the step thread waits for that one answer.
        bool usable = false;
        on_render_thread([&] {
            usable = gl_.shader_set(shader);
            gl_.shader_reset();
        });
        it = shader_usable_.emplace(shader.file, usable).first;
    }
    return it->second;
}

bool ThreadedRenderer::screenshot(const std::string& path) {
    bool saved = false;
    on_render_thread([&] { saved = gl_.screenshot(path); });
    return saved;
}

bool ThreadedRenderer::ready() const {
    std::lock_guard lock(mutex_);
    return !frame_waiting_ && !drawing_;
}

void ThreadedRenderer::wait_idle() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !frame_waiting_ && !drawing_ && !job_; });
}

void ThreadedRenderer::set_frame_cost(double seconds, double stall_seconds) {
    std::lock_guard lock(mutex_);
    frame_cost_ = seconds;
    stall_ = stall_seconds;
}

long ThreadedRenderer::frames_presented() const {
    std::lock_guard lock(mutex_);
    return presented_;
}

}  // namespace rt
