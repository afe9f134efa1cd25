#pragma once
// The simulator's real-time mode: the game on the SDL backend and the real
// loop, its scripted input pushed as SDL events.
#include <memory>

#include "platform/sdl/real_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/threaded_renderer.h"
#include "script.h"

namespace zvsim {

// The devices first, the game after: the game is made on the platform that
// these are handed to, then wired in with attach().
class SdlRealTime final : public RealTime {
public:
    // Throws std::runtime_error when no window or GL context opens.
    explicit SdlRealTime(double frame_cost_seconds, double stall_seconds);

    rt::ThreadedRenderer& renderer() { return *renderer_; }
    rt::Audio& audio() { return *audio_; }
    rt::SdlServices& services() { return *services_; }
    void attach(rt::Game& game);

    bool run(const std::function<bool()>& stop,
             const std::function<void(double)>& before_pump) override;
    double due_time_of(double game_time) const override { return loop_->due_time_of(game_time); }
    void push(const InputEvent& event, double when) override;

private:
    std::unique_ptr<rt::SdlWindow> window_;
    std::unique_ptr<rt::SdlRenderer> gl_;
    std::unique_ptr<rt::ThreadedRenderer> renderer_;
    std::unique_ptr<rt::Audio> audio_;
    std::unique_ptr<rt::SdlServices> services_;
    std::unique_ptr<rt::EventPump> events_;
    std::unique_ptr<rt::RealLoop> loop_;
    rt::Game* game_ = nullptr;
};

}  // namespace zvsim
