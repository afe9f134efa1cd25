#pragma once
// Instances of object types. A type is a C++ class deriving from Object<T>
// with a static `type_name`; its behaviour lives in the virtual handlers,
// which all default to nothing (world drawing defaults to drawing the sprite).
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/assets.h"
#include "runtime/types.h"

namespace rt {

using TypeId = int;
TypeId register_type(const char* name);
const char* type_name(TypeId id);
// -1 when no type of that name has been used yet.
TypeId type_by_name(const std::string& name);

template <class T>
TypeId type_id() {
    static const TypeId id = register_type(T::type_name);
    return id;
}

class Game;

// Which handlers a type overrides, so each phase calls only those that do something.
enum HandlerBit : unsigned {
    kOnBeginStep = 1u << 0,
    kOnTimer = 1u << 1,
    kOnKeys = 1u << 2,
    kOnPointer = 1u << 3,
    kOnDialog = 1u << 4,
    kOnStep = 1u << 5,
    kOnPreDraw = 1u << 6,
    kOnDrawScreen = 1u << 7,
    kOnScreenStart = 1u << 8,
    kOnDraw = 1u << 9,  // a world drawing of its own, beyond the plain sprite
    kAllHandlers = ~0u,
};

class Instance {
public:
    static constexpr int kTimers = 12;
    static constexpr int kTimerIdle = -1;

    explicit Instance(TypeId type) : type_(type) { alarm.fill(kTimerIdle); }
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    TypeId type() const { return type_; }
    template <class T>
    bool is() const {
        return type_ == type_id<T>();
    }
    template <class T>
    T* as() {
        return is<T>() ? static_cast<T*>(this) : nullptr;
    }
    bool alive() const { return !destroyed_; }
    bool handles(unsigned bits) const { return (handlers_ & bits) != 0; }
    bool active() const { return active_ && !destroyed_; }
    std::uint64_t serial() const { return serial_; }

    // Position, look and motion.
    double x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0;
    Color tint = kWhite;
    double alpha = 1;
    const Sprite* sprite = nullptr;
    double frame = 0;
    double frame_speed = 1;  // frames per step; negative plays backwards
    int depth = 0;
    bool visible = true;
    double hspeed = 0, vspeed = 0;
    // Step-counted timers: a count above 0 runs down one per step and the
    // timer's handler runs in the step it reaches 0; kTimerIdle is off.
    std::array<int, kTimers> alarm{};

    void set_speed_direction(double speed, double direction_deg);
    // Box from the sprite's size, origin and scales; a point without a sprite.
    Rect bbox() const {
        if (!sprite) return {x, y, x, y};
        const double l = x - sprite->xorig * xscale, r = l + sprite->width * xscale;
        const double t = y - sprite->yorig * yscale, b = t + sprite->height * yscale;
        return {l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t};
    }
    bool has_box() const { return sprite != nullptr; }
    int frame_index() const;

    // Collision handlers run for the types named here (set in the constructor).
    template <class T>
    void collide_with() {
        collides_.push_back(type_id<T>());
    }
    const std::vector<TypeId>& collision_types() const { return collides_; }

    // Handlers.
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_screen_start() {}
    virtual void on_begin_step() {}
    virtual void on_timer(int index) { (void)index; }
    virtual void on_key_pressed(int code) { (void)code; }
    virtual void on_key_held(int code) { (void)code; }
    virtual void on_key_released(int code) { (void)code; }
    virtual void on_pointer_held(PointerButton b) { (void)b; }
    virtual void on_pointer_leave() {}
    virtual void on_pointer_released(PointerButton b) { (void)b; }
    virtual void on_release_anywhere() {}  // primary button, anywhere
    virtual void on_dialog_reply(int id, bool ok, const std::string& text) {
        (void)id, (void)ok, (void)text;
    }
    virtual void on_step() {}
    virtual void on_collision(Instance& other) { (void)other; }
    virtual void on_pre_draw() {}
    virtual void on_draw();  // world; default: the sprite as it stands
    virtual void on_draw_screen() {}
    // The parent type's handler, run on demand; no type has one.
    virtual void parent_handler() {}

protected:
    void set_handlers(unsigned bits) { handlers_ = bits; }

private:
    friend class Game;
    TypeId type_;
    unsigned handlers_ = kAllHandlers;
    std::uint64_t serial_ = 0;
    bool destroyed_ = false;
    bool active_ = true;
    bool pointer_inside_ = false;
    std::vector<TypeId> collides_;
    Rect parked_box_{};  // box when deactivated, for the region index
};

template <class T>
class Object : public Instance {
public:
    Object() : Instance(type_id<T>()) { set_handlers(overridden()); }

private:
    // A handler T does not declare names Instance's own, whose type says so.
    static constexpr unsigned overridden() {
        unsigned m = 0;
        if (!std::is_same_v<decltype(&T::on_begin_step), void (Instance::*)()>) m |= kOnBeginStep;
        if (!std::is_same_v<decltype(&T::on_timer), void (Instance::*)(int)>) m |= kOnTimer;
        if (!std::is_same_v<decltype(&T::on_key_pressed), void (Instance::*)(int)> ||
            !std::is_same_v<decltype(&T::on_key_held), void (Instance::*)(int)> ||
            !std::is_same_v<decltype(&T::on_key_released), void (Instance::*)(int)>)
            m |= kOnKeys;
        if (!std::is_same_v<decltype(&T::on_pointer_held), void (Instance::*)(PointerButton)> ||
            !std::is_same_v<decltype(&T::on_pointer_leave), void (Instance::*)()> ||
            !std::is_same_v<decltype(&T::on_pointer_released), void (Instance::*)(PointerButton)> ||
            !std::is_same_v<decltype(&T::on_release_anywhere), void (Instance::*)()>)
            m |= kOnPointer;
        if (!std::is_same_v<decltype(&T::on_dialog_reply),
                            void (Instance::*)(int, bool, const std::string&)>)
            m |= kOnDialog;
        if (!std::is_same_v<decltype(&T::on_step), void (Instance::*)()>) m |= kOnStep;
        if (!std::is_same_v<decltype(&T::on_pre_draw), void (Instance::*)()>) m |= kOnPreDraw;
        if (!std::is_same_v<decltype(&T::on_draw_screen), void (Instance::*)()>) m |= kOnDrawScreen;
        if (!std::is_same_v<decltype(&T::on_screen_start), void (Instance::*)()>)
            m |= kOnScreenStart;
        if (!std::is_same_v<decltype(&T::on_draw), void (Instance::*)()>) m |= kOnDraw;
        return m;
    }
};

// Distance between two boxes: 0 when they overlap, else the gap's length.
double box_distance(const Rect& a, const Rect& b);
double box_distance(const Instance& a, const Instance& b);
// Open overlap, as collisions use it: boxes that only touch do not collide.
inline bool boxes_collide(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace rt
