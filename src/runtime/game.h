#pragma once
// The runtime's one game object: screens, instances and the step loop.
//
// One step runs these phases in this order; within a phase instances run in
// creation order, and an instance created during a phase joins from the next:
//   1. input is latched (keys, pointer, touch regions) and sound time advances
//   2. begin step
//   3. step-counted timers (each timer index 0..11 in order)
//   4. key handlers (pressed, held, released), pointer handlers (held, leave,
//      released, release anywhere), then dialog replies
//   5. step
//   6. motion (vspeed / hspeed) and frame animation
//   7. collisions
//   8. drawing: pre-draw, world drawing through the view (greatest depth
//      first), screen-layer drawing (greatest depth first). Every step draws;
//      steps whose frame is not shown draw into a null sink.
//   9. a requested change of screen, restart or end takes effect
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/ini.h"
#include "runtime/input.h"
#include "runtime/instance.h"
#include "runtime/random.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "runtime/step_audio.h"

namespace rt {

struct Placement {
    std::function<Instance*()> make;  // creates the instance (its create handler runs)
    std::function<void(Instance&)> settings;
};

struct ScreenDef {
    std::string name;
    double rate = 60;  // steps per second
    Color background = kBlack;
    std::vector<Placement> placements = {};
    std::function<void()> setup = nullptr;  // after the placements, before screen start
};

class Game {
public:
    Game(Renderer& renderer, Audio& audio, Services& services, const AssetStore& assets,
         IniStore& ini);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Screens, in screen order; the first is where the game starts.
    void add_screen(ScreenDef def);
    void start();  // enters the first screen
    void start_at(const std::string& name);  // enters a named screen directly (tests)
    void step(double dt_seconds, bool rasterise = true);

    void goto_screen(const std::string& name);  // at the end of the step
    void goto_next_screen();
    void restart_screen();
    void restart_game();
    void end_game();
    bool ended() const { return ended_; }
    const std::string& screen_name() const;
    bool on_screen(const std::string& name) const { return screen_name() == name; }

    double rate() const { return rate_; }
    void set_rate(double steps_per_second) { rate_ = steps_per_second; }
    Color background() const { return background_; }
    void set_background(Color c) { background_ = c; }

    // Instances.
    // Runs the create handler at once, before the caller sets any field. A
    // depth given here (a placement's layer) is set before the create handler.
    template <class T>
    T& create(double x, double y, std::optional<int> depth = std::nullopt) {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        adopt(std::move(owned), x, y, depth);
        return ref;
    }
    void destroy(Instance& inst);  // runs the destroy handler at once
    void deactivate(Instance& inst);
    void activate(Instance& inst);
    void activate_region(const Rect& world_rect);
    template <class T>
    void deactivate_all() {
        for (Instance* i : list_of(type_id<T>()))
            if (i->active()) deactivate(*i);
    }
    template <class T>
    void activate_all() {
        for (Instance* i : list_of(type_id<T>()))
            if (i->alive() && !i->active_) activate(*i);
    }
    // Type-wide queries see live, active instances only.
    template <class T, class F>
    void each(F&& fn) {
        // Looked up afresh each time: fn may create instances and grow the lists.
        const TypeId t = type_id<T>();
        for (std::size_t k = 0, n = list_of(t).size(); k < n && k < list_of(t).size(); ++k) {
            Instance* i = list_of(t)[k];
            if (i->active()) fn(static_cast<T&>(*i));
        }
    }
    template <class T>
    T* first() {
        for (Instance* i : list_of(type_id<T>()))
            if (i->active()) return static_cast<T*>(i);
        return nullptr;
    }
    template <class T, class P>
    T* first_where(P&& pred) {
        for (Instance* i : list_of(type_id<T>()))
            if (i->active() && pred(static_cast<T&>(*i))) return static_cast<T*>(i);
        return nullptr;
    }
    template <class T>
    bool exists() {
        return first<T>() != nullptr;
    }
    std::size_t count_active(TypeId t) const;
    std::size_t count_instances() const { return instances_.size() - dead_; }
    std::size_t count_parked() const { return parked_count_; }

    // Time.
    double delta_time_us() const { return dt_ * 1e6; }
    double delta_time() const { return dt_; }
    long step_count() const { return steps_; }        // steps on the current screen
    double time() const { return time_; }             // seconds since start
    double fps() const { return fps_; }               // frames shown over the last second
    double fps_real() const { return fps_real_; }     // what the last step's work allows

    // Subsystems.
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    Services& services() { return services_; }
    IniStore& ini() { return ini_; }
    Random& random() { return random_; }
    Draw& draw() { return draw_; }
    const AssetStore& assets() const { return assets_; }
    View& view(int i = 0) { return views_[i == 1 ? 1 : 0]; }
    // The world instance whose position the view keeps centred vertically.
    void view_follow(TypeId t) { follow_ = t; }

    const Sprite* sprite(std::string_view name) const { return assets_.sprite(name); }
    const SoundAsset* sound(std::string_view name) const { return assets_.sound(name); }

    void post_dialog_reply(int id, bool ok, std::string text);

private:
    void adopt(std::unique_ptr<Instance> inst, double x, double y, std::optional<int> depth);
    const std::vector<Instance*>& list_of(TypeId t) const {
        static const std::vector<Instance*> empty;
        return t >= 0 && static_cast<std::size_t>(t) < by_type_.size() ? by_type_[t] : empty;
    }
    void enter_screen(std::size_t index);
    void leave_screen();
    template <class F>
    void run_phase(unsigned handler, F&& fn);
    void settle();  // applies deferred reactivations and drops the dead
    void park(Instance& inst);
    void unpark(Instance& inst);
    void pointer_phase();
    void key_phase();
    void motion_phase();
    void collision_phase();
    void draw_phase(bool rasterise);
    void update_view();

    Renderer& renderer_;
    NullRenderer null_renderer_;
    StepAudio audio_;
    Services& services_;
    const AssetStore& assets_;
    IniStore& ini_;
    Input input_;
    Random random_;
    Draw draw_;
    View views_[2];
    TypeId follow_ = -1;

    std::vector<ScreenDef> screens_;
    std::size_t current_ = 0;
    bool started_ = false;
    enum class Pending { None, Goto, Restart, RestartGame, End } pending_ = Pending::None;
    std::size_t pending_index_ = 0;
    bool ended_ = false;
    double rate_ = 60;
    Color background_ = kBlack;

    std::vector<std::unique_ptr<Instance>> instances_;  // creation order
    std::vector<Instance*> active_;                     // creation order, active only
    std::vector<Instance*> reactivated_;                // join active_ when the phase ends
    std::vector<std::vector<Instance*>> by_type_;
    bool dirty_ = false;
    std::size_t dead_ = 0;  // destroyed, still in the type lists
    std::uint64_t next_serial_ = 1;

    // Deactivated instances indexed by the grid cells their boxes touch.
    static constexpr double kCell = 512;
    std::unordered_map<std::int64_t, std::vector<Instance*>> parked_;
    std::size_t parked_count_ = 0;

    struct DialogReply {
        int id;
        bool ok;
        std::string text;
    };
    std::vector<DialogReply> replies_;
    std::vector<Instance*> draw_order_;
    std::uint64_t order_version_ = 0, draw_version_ = ~0ull;
    std::vector<Instance*> region_scratch_;
    // Boxes of each collision target type, gathered once per collision phase.
    struct Boxed {
        Instance* inst;
        Rect box;
    };
    std::vector<std::vector<Boxed>> target_boxes_;
    std::vector<long> target_stamp_;
    std::size_t pointer_inside_count_ = 0;

    double dt_ = 0, time_ = 0;
    long steps_ = 0;
    double fps_ = 0, fps_real_ = 0, fps_window_start_ = 0;
    int frames_in_window_ = 0;
};

// A placed instance of a screen: created at (x, y), then its per-placement
// settings, which may override anything its create handler set.
template <class T>
Placement place(double x, double y, std::optional<int> depth = std::nullopt,
                std::function<void(T&)> settings = nullptr);

namespace detail {
extern Game* g_current;
}

// The one game object of the run (the most recently constructed Game).
inline Game& game() { return *detail::g_current; }

template <class T>
Placement place(double x, double y, std::optional<int> depth, std::function<void(T&)> settings) {
    Placement p;
    p.make = [x, y, depth]() -> Instance* { return &game().create<T>(x, y, depth); };
    if (settings) p.settings = [settings](Instance& i) { settings(static_cast<T&>(i)); };
    return p;
}

}  // namespace rt
