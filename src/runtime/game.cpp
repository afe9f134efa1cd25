/*
 * Runs a game as a series of steps over the instances of the current screen. instances_ owns the
 * objects, while active_, by_type_, parked_ and draw_order_ hold raw pointers to them, so an
 * instance that is destroyed or deactivated is only flagged at first and settle() takes it out of
 * active_ once no loop is walking that list. start() or start_at() has to enter a screen before
 * step() does anything. Within a step each phase calls handlers and then settles, so the next
 * phase sees the outcome. Requests to change screen wait in pending_ until the end of the step,
 * because entering a screen frees the instances of the old one.
 */
#include "runtime/game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace rt {

Game* detail::g_current = nullptr;

namespace {
// Packs two cell indices into one map key, cx in the upper 32 bits and cy in the lower. The mask
// keeps the sign bits of a negative cy out of the upper half: cx = 1, cy = -1 gives 0x1FFFFFFFF.
std::int64_t cell_key(std::int64_t cx, std::int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); }
}  // namespace

Game::Game(Renderer& renderer, Audio& audio, Services& services, const AssetStore& assets,
           IniStore& ini)
    : renderer_(renderer),
      audio_(audio),
      services_(services),
      assets_(assets),
      ini_(ini),
      draw_(assets) {
    // Must be set before any placement is made, since place() reaches the game through game(),
    // which dereferences this pointer.
    detail::g_current = this;
    draw_.bind_surfaces(&renderer_);
}

Game::~Game() {
    // A newer Game may have taken the pointer over by now, and then it stays with that one.
    if (detail::g_current == this) detail::g_current = nullptr;
}

void Game::add_screen(ScreenDef def) { screens_.push_back(std::move(def)); }

const std::string& Game::screen_name() const {
    static const std::string none;
    return started_ && current_ < screens_.size() ? screens_[current_].name : none;
}


void Game::start() {
    if (screens_.empty()) throw std::logic_error("no screens");
    enter_screen(0);
}

void Game::start_at(const std::string& name) {
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i].name == name) return enter_screen(i);
    throw std::logic_error("no screen " + name);
}

// An unknown name is ignored here, where start_at() throws. There is one pending slot, so the last
// request made in a step wins.
void Game::goto_screen(const std::string& name) {
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i].name == name) {
            pending_ = Pending::Goto;
            pending_index_ = i;
            return;
        }
}

void Game::goto_next_screen() {
    // On the last screen nothing is requested, and a request made earlier in the step stays in
    // place.
    if (current_ + 1 < screens_.size()) {
        pending_ = Pending::Goto;
        pending_index_ = current_ + 1;
    }
}

void Game::restart_screen() { pending_ = Pending::Restart; }
void Game::restart_game() { pending_ = Pending::RestartGame; }
void Game::end_game() { pending_ = Pending::End; }

// ---- instances -------------------------------------------------------------

std::size_t Game::count_active(TypeId t) const {
    // by_type_ grows only as instances are adopted, so a type that has not been created yet may
    // have no slot.
    if (t < 0 || static_cast<std::size_t>(t) >= by_type_.size()) return 0;
    std::size_t n = 0;
    for (Instance* i : by_type_[t]) n += i->active();
    return n;
}

// Registers the instance in all lists before its create handler runs, so the handler can already
// find itself, create others or destroy itself. Position and depth are set first for the same
// reason.
void Game::adopt(std::unique_ptr<Instance> owned, double x, double y, std::optional<int> depth) {
    Instance* inst = owned.get();
    inst->x = x;
    inst->y = y;
    // Serials only rise and adopt() appends, which keeps active_ sorted by serial. The merge in
    // settle() depends on that.
    inst->serial_ = next_serial_++;
    if (depth) inst->depth = *depth;
    instances_.push_back(std::move(owned));
    active_.push_back(inst);
    ++order_version_;
    if (static_cast<std::size_t>(inst->type()) >= by_type_.size()) by_type_.resize(inst->type() + 1);
    by_type_[inst->type()].push_back(inst);
    inst->on_create();
}

// Frees nothing: the object stays in memory until a later settle() or a screen change, so a
// handler that destroys its own instance can still finish. The flag is set before on_destroy(),
// which turns a repeated destroy from inside that handler into a no-op.
void Game::destroy(Instance& inst) {
    if (inst.destroyed_) return;
    // A parked instance must leave the grid now, or parked_ would keep a pointer that outlives the
    // object.
    if (!inst.active_) unpark(inst);
    inst.destroyed_ = true;
    ++dead_;
    dirty_ = true;
    inst.on_destroy();
}

void Game::park(Instance& inst) {
    const Rect b = inst.bbox();
    // Kept because unpark() has to visit these same cells even if the instance's position is
    // changed while it is parked.
    inst.parked_box_ = b;
    // floor, not truncation, so that negative coordinates get cells of their own: -10 / 512 goes
    // to cell -1, not 0. A box from 500 to 530 touches cells 0 and 1 and is entered in both.
    const auto x0 = static_cast<std::int64_t>(std::floor(b.left / kCell));
    const auto x1 = static_cast<std::int64_t>(std::floor(b.right / kCell));
    const auto y0 = static_cast<std::int64_t>(std::floor(b.top / kCell));
    const auto y1 = static_cast<std::int64_t>(std::floor(b.bottom / kCell));
    for (auto cx = x0; cx <= x1; ++cx)
        for (auto cy = y0; cy <= y1; ++cy) parked_[cell_key(cx, cy)].push_back(&inst);
    ++parked_count_;
}

void Game::unpark(Instance& inst) {
    const Rect& b = inst.parked_box_;
    const auto x0 = static_cast<std::int64_t>(std::floor(b.left / kCell));
    const auto x1 = static_cast<std::int64_t>(std::floor(b.right / kCell));
    const auto y0 = static_cast<std::int64_t>(std::floor(b.top / kCell));
    const auto y1 = static_cast<std::int64_t>(std::floor(b.bottom / kCell));
    for (auto cx = x0; cx <= x1; ++cx)
        for (auto cy = y0; cy <= y1; ++cy) {
            auto it = parked_.find(cell_key(cx, cy));
            if (it == parked_.end()) continue;
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), &inst), v.end());
            // Emptied cells are dropped, so the map holds occupied cells only.
            if (v.empty()) parked_.erase(it);
        }
    --parked_count_;
}

void Game::deactivate(Instance& inst) {
    if (!inst.active()) return;
    inst.active_ = false;
    // Forgetting the pointer here means no leave call is made for it after the instance is
    // activated again.
    inst.pointer_inside_ = false;
    park(inst);
    dirty_ = true;
}

// The flag changes at once, so type queries see the instance again immediately, but it gets
// handler calls only after settle() has merged it back into active_.
void Game::activate(Instance& inst) {
    if (inst.destroyed_ || inst.active_) return;
    unpark(inst);
    inst.active_ = true;
    reactivated_.push_back(&inst);
}

void Game::activate_region(const Rect& r) {
    const auto x0 = static_cast<std::int64_t>(std::floor(r.left / kCell));
    const auto x1 = static_cast<std::int64_t>(std::floor(r.right / kCell));
    const auto y0 = static_cast<std::int64_t>(std::floor(r.top / kCell));
    const auto y1 = static_cast<std::int64_t>(std::floor(r.bottom / kCell));
    // Matches are gathered first because activate() removes entries from the very cell lists being
    // walked. An instance that spans several cells can be found several times.
    std::vector<Instance*>& found = region_scratch_;
    found.clear();
    for (auto cx = x0; cx <= x1; ++cx)
        for (auto cy = y0; cy <= y1; ++cy) {
            auto it = parked_.find(cell_key(cx, cy));
            if (it == parked_.end()) continue;
            for (Instance* i : it->second)
                if (i->parked_box_.overlaps(r)) found.push_back(i);
        }
    for (Instance* i : found) activate(*i);  // activate() ignores repeats
}

// Brings active_ in line with the flags set during a phase. It must not run while a loop is
// walking active_, since it replaces and shrinks that list and may free instances.
void Game::settle() {
    if (!reactivated_.empty()) {
        auto by_serial = [](const Instance* a, const Instance* b) { return a->serial_ < b->serial_; };
        std::sort(reactivated_.begin(), reactivated_.end(), by_serial);
        std::vector<Instance*> merged;
        merged.reserve(active_.size() + reactivated_.size());
        // Both inputs are sorted by serial, so a merge restores creation order without sorting the
        // whole list. Repeated pointers end up side by side, which is what unique() needs.
        std::merge(active_.begin(), active_.end(), reactivated_.begin(), reactivated_.end(),
                   std::back_inserter(merged), by_serial);
        // Deactivated and reactivated within one phase: it never left active_.
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        active_.swap(merged);
        reactivated_.clear();
        dirty_ = true;
    }
    if (!dirty_) return;
    dirty_ = false;
    // Comes after the merge, so an instance reactivated and then destroyed in the same phase is
    // dropped too.
    std::erase_if(active_, [](Instance* i) { return !i->active(); });
    ++order_version_;
    // The dead leave the type lists and free their memory in batches: the
    // lists can hold thousands of parked notes, and every reader skips the dead.
    if (dead_ >= 64 && dead_ * 4 >= instances_.size() / 8) {
        // The type lists go first: their test reads through raw pointers, which would dangle once
        // instances_ has released the objects. As for the threshold, 6400 instances need 200 dead
        // (200 * 4 = 6400 / 8), while at 2048 or fewer the minimum of 64 decides.
        for (auto& list : by_type_) std::erase_if(list, [](Instance* i) { return i->destroyed_; });
        std::erase_if(instances_, [](const std::unique_ptr<Instance>& i) { return i->destroyed_; });
        dead_ = 0;
    }
}

template <class F>
void Game::run_phase(unsigned handler, F&& fn) {
    // Walks by index up to the size at the start, because a handler may create instances and make
    // active_ reallocate. active() is asked at each turn, so an instance removed by an earlier
    // handler in this phase is skipped.
    for (std::size_t k = 0, n = active_.size(); k < n; ++k) {
        Instance* i = active_[k];
        if (i->handles(handler) && i->active()) fn(*i);
    }
    settle();
}

// ---- screens ---------------------------------------------------------------

void Game::leave_screen() {
    // No destroy handlers: leaving a screen simply drops its instances.
    active_.clear();
    draw_order_.clear();
    ++order_version_;
    reactivated_.clear();
    for (auto& l : by_type_) l.clear();
    parked_.clear();
    parked_count_ = 0;
    pointer_inside_count_ = 0;
    // Has to be zeroed along with the list, since count_instances() subtracts it from an unsigned
    // size.
    dead_ = 0;
    instances_.clear();
    input_.clear_touch_regions();
    // Views, the followed type and touch regions belong to a screen, so each screen has to set up
    // its own again.
    for (auto& v : views_) v = View{};
    follow_ = -1;
}

// Rate, background and step count are set before the placements, so create handlers can read or
// override them. Start handlers run last, when all placements and the setup are done.
void Game::enter_screen(std::size_t index) {
    if (started_) leave_screen();
    services_.screen_changed();
    started_ = true;
    current_ = index;
    steps_ = 0;
    const ScreenDef& def = screens_[index];
    rate_ = def.rate;
    background_ = def.background;
    for (const Placement& p : def.placements) {
        Instance* inst = p.make();
        // The create handler may have destroyed its own instance. The pointer is still valid here,
        // as nothing has settled since.
        if (p.settings && inst->alive()) p.settings(*inst);
    }
    if (def.setup) def.setup();
    run_phase(kOnScreenStart, [](Instance& i) { i.on_screen_start(); });
}

void Game::post_dialog_reply(int id, bool ok, std::string text) {
    // Waits for the dialog part of a step. leave_screen() does not empty the queue, so a reply can
    // reach the instances of a later screen.
    replies_.push_back({id, ok, std::move(text)});
}

// ---- the step ----------------------------------------------------------------

void Game::pointer_phase() {
    // The phase also runs for a resting pointer if something was under it last time, because an
    // instance that moves away must still get its leave call.
    const bool any_release = input_.pointer_released(PointerButton::Primary) ||
                             input_.pointer_released(PointerButton::Secondary);
    const bool any_held = input_.pointer_held(PointerButton::Primary) ||
                          input_.pointer_held(PointerButton::Secondary);
    // Nothing can happen while the pointer rests over nothing with no button down.
    if (!any_release && !any_held && !input_.pointer_pressed(PointerButton::Primary) &&
        !input_.pointer_pressed(PointerButton::Secondary) && !input_.pointer_moved() &&
        pointer_inside_count_ == 0)
        return;
    const double sx = input_.pointer_x(), sy = input_.pointer_y();
    double wx, wy;
    views_[0].to_world(sx, sy, wx, wy);
    // Counted afresh on each run. An instance removed while under the pointer leaves the count too
    // high until then, which costs one extra run.
    pointer_inside_count_ = 0;
    run_phase(kOnPointer, [&](Instance& i) {
        const bool inside = i.has_box() && i.bbox().contains(wx, wy);
        const bool was_inside = i.pointer_inside_;
        i.pointer_inside_ = inside;
        pointer_inside_count_ += inside;
        if (inside && any_held) {
            for (auto b : {PointerButton::Primary, PointerButton::Secondary})
                if (input_.pointer_held(b) && i.active()) i.on_pointer_held(b);
        }
        if (was_inside && !inside && i.active()) i.on_pointer_leave();
        if (inside && any_release) {
            for (auto b : {PointerButton::Primary, PointerButton::Secondary})
                if (input_.pointer_released(b) && i.active()) i.on_pointer_released(b);
        }
        if (input_.pointer_released(PointerButton::Primary) && i.active()) i.on_release_anywhere();
    });
}

void Game::key_phase() {
    if (!input_.any_key_event()) return;
    run_phase(kOnKeys, [&](Instance& i) {
        // For one instance all pressed calls come before the held ones and those before the
        // released ones, each in ascending code order. The loop condition stops the rest once a
        // handler removes the instance.
        for (int code = 0; code < key::Max && i.active(); ++code)
            if (input_.pressed(code)) i.on_key_pressed(code);
        for (int code = 0; code < key::Max && i.active(); ++code)
            if (input_.held(code)) i.on_key_held(code);
        for (int code = 0; code < key::Max && i.active(); ++code)
            if (input_.released(code)) i.on_key_released(code);
    });
}

void Game::motion_phase() {
    // No handlers run here, so active_ cannot change and needs no settling afterwards.
    for (Instance* i : active_) {
        if (!i->active()) continue;
        i->x += i->hspeed;
        i->y += i->vspeed;
        if (i->sprite && i->sprite->frames > 1 && i->frame_speed != 0) {
            i->frame += i->frame_speed;
            const double n = i->sprite->frames;
            // Wraps any overshoot and keeps the fraction. With 4 frames, 9.5 becomes 9.5 - 4 * 2 =
            // 1.5, and -0.5 becomes -0.5 + 4 * 1 = 3.5.
            if (i->frame >= n) i->frame -= n * std::floor(i->frame / n);
            if (i->frame < 0) i->frame += n * std::ceil(-i->frame / n);
        }
    }
}

void Game::collision_phase() {
    for (std::size_t k = 0, n = active_.size(); k < n; ++k) {
        Instance* a = active_[k];
        if (!a->active() || a->collision_types().empty() || !a->has_box()) continue;
        // Taken once per instance, so a collision handler that moves it does not change the
        // remaining tests of this phase.
        const Rect ab = a->bbox();
        for (TypeId t : a->collision_types()) {
            if (static_cast<std::size_t>(t) >= target_boxes_.size()) {
                target_boxes_.resize(t + 1);
                target_stamp_.resize(t + 1, -1);
            }
            auto& boxes = target_boxes_[t];
            if (target_stamp_[t] != steps_) {
                // Targets move only in the motion phase, so their boxes hold for this phase.
                target_stamp_[t] = steps_;
                boxes.clear();
                for (Instance* b : list_of(t))
                    if (b->active() && b->has_box()) boxes.push_back({b, b->bbox()});
            }
            for (std::size_t j = 0; j < boxes.size() && a->active(); ++j) {
                Instance* b = boxes[j].inst;
                // An instance may list its own type as a target. Box entries can also have been
                // destroyed or deactivated since they were gathered.
                if (b == a || !b->active()) continue;
                if (boxes_collide(ab, boxes[j].box)) a->on_collision(*b);
            }
            if (!a->active()) break;
        }
    }
    // steps_ restarts on each screen, so an old stamp could match a later step and bring back
    // boxes that point to freed instances.
    std::fill(target_stamp_.begin(), target_stamp_.end(), -1);
    settle();
}

void Game::update_view() {
    if (follow_ < 0) return;
    // The first active instance in creation order decides. With none the view stays where it was.
    // For y = 500 and a height of 400, v.y becomes 300.
    for (Instance* i : list_of(follow_))
        if (i->active()) {
            View& v = views_[0];
            v.y = i->y - v.height / 2;
            return;
        }
}

void Game::draw_phase(bool rasterise) {
    Renderer& r = rasterise ? renderer_ : static_cast<Renderer&>(null_renderer_);
    draw_.set_discarding(!rasterise);
    // Greatest depth first, creation order among equals; reused while nothing changed.
    auto deeper = [](const Instance* a, const Instance* b) {
        return a->depth > b->depth || (a->depth == b->depth && a->serial_ < b->serial_);
    };
    // The version must be compared first: after a change draw_order_ may point to freed instances,
    // and is_sorted() would read them. The sort check catches depths changed by handlers, which do
    // not raise the version.
    if (draw_version_ != order_version_ ||
        !std::is_sorted(draw_order_.begin(), draw_order_.end(), deeper)) {
        draw_order_.assign(active_.begin(), active_.end());
        std::sort(draw_order_.begin(), draw_order_.end(), deeper);
        draw_version_ = order_version_;
    }
    draw_.bind(&r, nullptr);
    // The draw loops walk draw_order_, which adopt() does not touch, so a draw handler may create
    // instances. They are first drawn in the next step.
    for (Instance* i : draw_order_)
        if (i->handles(kOnPreDraw) && i->active()) i->on_pre_draw();
    r.begin_frame(background_);
    View& v = views_[0];
    // The real renderer is asked even when the frame is not shown, as that is where surfaces
    // exist.
    const bool to_surface = v.surface > 0 && renderer_.surface_exists(v.surface);
    if (to_surface) {
        r.set_target(v.surface);
        r.clear(background_, 1);
    }
    draw_.bind(&r, &v);
    // The plain sprite drawing keeps no state, so unshown frames skip it.
    const unsigned world = rasterise ? kAllHandlers : kOnDraw;
    for (Instance* i : draw_order_)
        if (i->handles(world) && i->active() && i->visible) i->on_draw();
    // Goes back to the main target, so the screen layer is not drawn into the view's surface.
    if (to_surface) r.set_target(0);
    draw_.bind(&r, nullptr);
    for (Instance* i : draw_order_)
        if (i->handles(kOnDrawScreen) && i->active() && i->visible) i->on_draw_screen();
    r.end_frame();
    draw_.set_discarding(false);
    settle();
    if (rasterise) {
        ++frames_in_window_;
    }
}

void Game::step(double dt, bool rasterise) {
    if (!started_ || ended_) return;
    // Timed only on shown frames: the figure is what a frame's work allows.
    const auto work_start =
        rasterise ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    dt_ = dt;
    time_ += dt;
    ++steps_;
    input_.latch();
    audio_.begin_step();
    audio_.update(dt);

    run_phase(kOnBeginStep, [](Instance& i) { i.on_begin_step(); });
    run_phase(kOnTimer, [](Instance& i) {
        for (int t = 0; t < Instance::kTimers && i.active(); ++t) {
            // An alarm of 3 fires in the third timer phase, and 0 or less does not count down. It
            // is made idle before on_timer(), so the handler can set the same alarm again.
            if (i.alarm[t] > 0 && --i.alarm[t] == 0) {
                i.alarm[t] = Instance::kTimerIdle;
                i.on_timer(t);
            }
        }
    });
    key_phase();
    pointer_phase();
    if (!replies_.empty()) {
        // Moved out first, so a reply posted by a handler waits for the next step and does not
        // disturb this loop. Each reply is a phase of its own and settles before the next.
        auto replies = std::move(replies_);
        replies_.clear();
        for (const auto& rep : replies)
            run_phase(kOnDialog, [&](Instance& i) { i.on_dialog_reply(rep.id, rep.ok, rep.text); });
    }
    run_phase(kOnStep, [](Instance& i) { i.on_step(); });
    motion_phase();
    collision_phase();
    update_view();
    draw_phase(rasterise);

    if (rasterise) {
        const double work =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - work_start).count();
        fps_real_ = work > 0 ? 1.0 / work : 0;
    }
    if (time_ - fps_window_start_ >= 1.0) {
        // Divides by the real length of the window, which can exceed a second: 90 frames in 1.5 s
        // give 60.
        fps_ = frames_in_window_ / (time_ - fps_window_start_);
        frames_in_window_ = 0;
        fps_window_start_ = time_;
    }

    switch (pending_) {
        case Pending::None:
            break;
        case Pending::Goto:
            // Cleared before entering, because handlers of the new screen may request another
            // change, and clearing afterwards would lose it.
            pending_ = Pending::None;
            enter_screen(pending_index_);
            break;
        case Pending::Restart:
            pending_ = Pending::None;
            enter_screen(current_);
            break;
        case Pending::RestartGame:
            pending_ = Pending::None;
            // Only the screen starts over. time_ and the frame rate window carry on.
            enter_screen(0);
            break;
        case Pending::End:
            pending_ = Pending::None;
            leave_screen();
            // started_ stays true, so screen_name() still gives the last screen after the end.
            ended_ = true;
            break;
    }
}

}  // namespace rt
