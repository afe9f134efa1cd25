// The runtime's semantics that the game leans on, on tiny object types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "runtime/step_audio.h"
#include "support/harness.h"

namespace {

// Runs small object types in a headless game and checks when and in what order the runtime calls
// their handlers. Probe logs its handler calls through g_log, which the Runtime fixture points at
// its events list for the length of a test. A test adds its screens, starts the game, which enters
// the first of them, and then moves it on with p.step. Input, StepAudio and Random are tested as
// separate objects, without starting the game.
std::vector<std::string>* g_log = nullptr;
void log(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

struct Probe : rt::Object<Probe> {
    static constexpr const char* type_name = "Probe";
    // Still "?" in the create entry unless a type sets it earlier, because placement settings and
    // creators write their fields after on_create.
    std::string tag = "?";
    int seen_on_create = 0;
    int field = 0;
    Probe() { sprite = rt::game().sprite("spr_ojo"); }
    void on_create() override {
        // Keeps what field held when create ran; 0 proves that the creator's own value had not
        // been set yet.
        seen_on_create = field;
        field = 7;
        log(tag + ":create");
    }
    void on_destroy() override { log(tag + ":destroy"); }
    void on_screen_start() override { log(tag + ":start"); }
    void on_begin_step() override { log(tag + ":begin"); }
    void on_timer(int i) override { log(tag + ":timer" + std::to_string(i)); }
    void on_key_pressed(int) override { log(tag + ":key"); }
    void on_step() override { log(tag + ":step"); }
    void on_collision(rt::Instance&) override { log(tag + ":collide"); }
    void on_pre_draw() override { log(tag + ":predraw"); }
    void on_draw() override { log(tag + ":draw"); }
    void on_draw_screen() override { log(tag + ":gui"); }
};

struct Wall : rt::Object<Wall> {
    static constexpr const char* type_name = "Wall";
    Wall() { sprite = rt::game().sprite("spr_ojo"); }
};

struct Ticker : rt::Object<Ticker> {
    static constexpr const char* type_name = "Ticker";
    std::vector<long> fired;
    void on_timer(int) override {
        fired.push_back(rt::game().step_count());
        // The push comes first, so sizes 1 and 2 rearm the timer and the third firing leaves it
        // idle.
        if (fired.size() < 3) alarm[0] = 1;
    }
};

struct Painter : rt::Object<Painter> {
    static constexpr const char* type_name = "Painter";
    bool sets = false;
    void on_draw_screen() override {
        auto& d = rt::game().draw();
        if (sets) {
            d.set_font("Down_Hill");
            d.set_color(255);
            d.set_alpha(0.25);
            d.set_halign(rt::HAlign::Center);
            sets = false;  // only in the first frame
        }
        d.text(depth, 0, std::to_string(depth));
    }
};

struct Runtime : ::testing::Test {
    std::string dir = zvtest::make_temp_dir();
    // Has to stay below dir, which its initialiser uses.
    rt::HeadlessPlatform p{ZORVANE_ASSET_DIR, dir};
    std::vector<std::string> events;
    void SetUp() override { g_log = &events; }
    void TearDown() override {
        // Members are destroyed in reverse order, events before p, so a handler that logs while p
        // is torn down must find no list.
        g_log = nullptr;
        std::filesystem::remove_all(dir);
    }
    rt::Game& g() { return *p.game; }
    void screen(std::string name, std::vector<rt::Placement> placements,
                std::function<void()> setup = nullptr) {
        g().add_screen({.name = std::move(name), .placements = std::move(placements),
                        .setup = std::move(setup)});
    }
};

TEST_F(Runtime, PhasesOfAStepRunInTheirDocumentedOrder) {
    screen("a", {rt::place<Probe>(0, 0, std::nullopt, [](Probe& p) { p.tag = "p"; })});
    g().start();
    events.clear();
    auto* probe = g().first<Probe>();
    // The timer, the overlapping Wall and the key are all prepared for the same step, so one
    // p.step shows the whole order of phases.
    probe->alarm[3] = 1;
    probe->collide_with<Wall>();
    g().create<Wall>(0, 0);
    g().input().key_down('A');
    p.step();
    const std::vector<std::string> want = {"p:begin", "p:timer3", "p:key",     "p:step",
                                           "p:collide", "p:predraw", "p:draw", "p:gui"};
    EXPECT_EQ(events, want);
}

TEST_F(Runtime, CreateRunsBeforeCreatorSetsFieldsAndPlacementSettingsComeAfter) {
    screen("a", {rt::place<Probe>(0, 0, std::nullopt, [](Probe& p) {
        p.tag = "placed";
        p.field = 99;
    })},
           [this] { events.push_back("setup"); });
    g().start();
    auto* placed = g().first<Probe>();
    EXPECT_EQ(placed->field, 99);  // the setting overrode what create set
    // The create entry has no tag yet, while start already sees the placed one; setup runs between
    // the two.
    EXPECT_EQ(events, (std::vector<std::string>{"?:create", "setup", "placed:start"}));

    auto& made = g().create<Probe>(5, 5);
    made.field = 3;
    EXPECT_EQ(made.seen_on_create, 0);
    EXPECT_EQ(made.field, 3);
}

TEST_F(Runtime, ScreenChangesAndRestartsRunNoDestroyHandlersAndTakeEffectAtStepEnd) {
    screen("a", {rt::place<Probe>(0, 0, std::nullopt, [](Probe& p) { p.tag = "a"; })});
    screen("b", {rt::place<Probe>(0, 0, std::nullopt, [](Probe& p) { p.tag = "b"; })});
    g().start();
    g().goto_next_screen();
    EXPECT_EQ(g().screen_name(), "a");
    events.clear();
    p.step();
    EXPECT_EQ(g().screen_name(), "b");
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:destroy"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:gui"), 1);  // the step finished first
    // The Probe of screen a is gone even though its destroy handler did not run.
    EXPECT_EQ(g().count_active(rt::type_id<Probe>()), 1u);
    g().restart_screen();
    p.step();
    EXPECT_EQ(std::count(events.begin(), events.end(), "b:destroy"), 0);
    // One start comes from the change to b and one from the restart; events was last cleared
    // before both.
    EXPECT_EQ(std::count(events.begin(), events.end(), "b:start"), 2);
    g().goto_screen("a");
    p.step();
    EXPECT_EQ(g().screen_name(), "a");
}

TEST_F(Runtime, TimersCountWholeStepsAndRearmFromTheirHandler) {
    screen("a", {});
    g().start();
    auto& t = g().create<Ticker>(0, 0);
    t.alarm[0] = 3;
    p.step(10);
    // Set to 3, the timer fires in step 3. Each rearming to 1 from the handler means the next
    // step, not the same one, which gives 4 and 5.
    EXPECT_EQ(t.fired, (std::vector<long>{3, 4, 5}));
    EXPECT_EQ(t.alarm[0], rt::Instance::kTimerIdle);
}

TEST_F(Runtime, DeactivatedInstancesVanishUntilTheirRegionIsReactivated) {
    screen("a", {});
    g().start();
    std::vector<Probe*> track;
    // The pointers are used until the end of the test, so creating more instances must not move
    // the earlier ones.
    for (int i = 0; i < 100; ++i) track.push_back(&g().create<Probe>(100, 1000.0 * i));
    for (auto* t : track) g().deactivate(*t);
    p.step();
    EXPECT_EQ(g().count_active(rt::type_id<Probe>()), 0u);
    EXPECT_EQ(g().first<Probe>(), nullptr);
    events.clear();
    p.step();
    EXPECT_TRUE(events.empty());  // no handler of a deactivated instance runs
    // A rectangle touching the boxes of instances 5 and 6 only (boxes are 56 high).
    g().activate_region({0, 4990, 200, 6010});
    // Instance 5 covers y 4972 to 5028 and instance 6 covers 5972 to 6028, so the rectangle from
    // 4990 to 6010 cuts into both. Instance 4 ends at 4028 and instance 7 starts at 6972.
    EXPECT_TRUE(track[5]->active());
    EXPECT_TRUE(track[6]->active());
    EXPECT_FALSE(track[4]->active());
    EXPECT_FALSE(track[7]->active());
    EXPECT_EQ(g().count_parked(), 98u);
    g().activate_all<Probe>();
    EXPECT_EQ(g().count_active(rt::type_id<Probe>()), 100u);
    EXPECT_EQ(g().count_parked(), 0u);
}

TEST_F(Runtime, DeactivatedAndReactivatedInOnePhaseRunsOncePerPhase) {
    screen("a", {});
    g().start();
    auto& probe = g().create<Probe>(0, 0);
    probe.tag = "p";
    g().deactivate(probe);
    g().activate(probe);
    // Activating an instance that is already active must not enter it a second time, or its step
    // handler would run twice.
    g().activate(probe);
    events.clear();
    p.step();
    EXPECT_EQ(std::count(events.begin(), events.end(), "p:step"), 1);
    EXPECT_EQ(g().count_parked(), 0u);
}

TEST_F(Runtime, BoxDistanceIsTheGapBetweenBoxes) {
    struct Case {
        rt::Rect a, b;
        double want;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, 0},    // overlapping
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 0},   // touching
        {{0, 0, 10, 10}, {0, 260, 10, 270}, 250},
        {{0, 0, 10, 10}, {13, 14, 20, 20}, 5},  // 3-4-5 corner gap
        {{0, 0, 720, 40}, {300, -800, 400, -760}, 760},
    };
    // In the last case the boxes share a range of x, so the vertical gap alone counts: 0 - (-760)
    // = 760. Swapping the boxes must not change the result.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(rt::box_distance(c.a, c.b), c.want);
        EXPECT_DOUBLE_EQ(rt::box_distance(c.b, c.a), c.want);
    }
}

TEST_F(Runtime, BoxesFollowSpriteOriginAndScalesIncludingMirrored) {
    screen("a", {});
    g().start();
    auto& w = g().create<Wall>(100, 200);  // 56 x 56, centred
    w.xscale = 2;
    // The width is 56 * 2 = 112, so x runs from 100 - 56 to 100 + 56. The height is 56 * 0.5 = 28,
    // giving 200 - 14 to 200 + 14; the negative scale must not swap top and bottom.
    w.yscale = -0.5;
    const rt::Rect b = w.bbox();
    EXPECT_DOUBLE_EQ(b.left, 44);
    EXPECT_DOUBLE_EQ(b.right, 156);
    EXPECT_DOUBLE_EQ(b.top, 186);
    EXPECT_DOUBLE_EQ(b.bottom, 214);
}

TEST_F(Runtime, DrawsGreatestDepthFirstAndKeepsTheDrawingStateAcrossFrames) {
    screen("a", {});
    g().start();
    g().create<Painter>(0, 0, -5);
    // At depth 10 this one draws first, so the other two draw with the state it sets. It sets
    // nothing in frame 2, the frame checked below.
    g().create<Painter>(0, 0, 10).sets = true;
    g().create<Painter>(0, 0, 3);
    p.step(2);
    const auto texts = p.renderer.last_frame(rt::DrawCall::Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "10");
    EXPECT_EQ(texts[1].text, "3");
    EXPECT_EQ(texts[2].text, "-5");
    for (const auto& t : texts) {  // state from frame 1 still in force in frame 2
        EXPECT_EQ(t.color, 255);
        EXPECT_DOUBLE_EQ(t.alpha, 0.25);
        EXPECT_EQ(t.halign, rt::HAlign::Center);
    }
}

TEST_F(Runtime, TurnedViewMapsWorldToScreenAndPointerBack) {
    screen("a", {});
    g().start();
    rt::View& v = g().view(0);
    v.y = 1000;  // anchor at y 1800
    v.angle = 180;
    double sx, sy, wx, wy;
    // The point is 310 left of the anchor (360, 1800) and 750 below it. Half a turn flips both
    // offsets around the screen's centre (360, 800): 360 + 310 = 670 and 800 - 750 = 50.
    v.to_screen(50, 1800 + 750, sx, sy);
    EXPECT_NEAR(sx, 670, 1e-9);
    EXPECT_NEAR(sy, 50, 1e-9);
    v.to_screen(648, 1000, sx, sy);
    EXPECT_NEAR(sx, 72, 1e-9);
    EXPECT_NEAR(sy, 1600, 1e-9);
    v.to_world(670, 50, wx, wy);
    EXPECT_NEAR(wx, 50, 1e-9);
    EXPECT_NEAR(wy, 2550, 1e-9);
}

TEST_F(Runtime, TouchRegionsActAsKeysAndOldRegionsNeverAct) {
    rt::Input in;
    in.add_touch_region({0, 0, 144, 1600}, 'A');
    in.finger_down(1, 20, 500);
    in.latch();
    EXPECT_TRUE(in.pressed('A'));
    in.finger_up(1);
    in.latch();
    EXPECT_TRUE(in.released('A'));
    in.clear_touch_regions();
    in.add_touch_region({144, 0, 288, 1600}, 'S');
    // The finger touches the same spot as before, but the region there has been cleared and the
    // new one starts at x 144, so neither key may react.
    in.finger_down(2, 20, 500);
    in.latch();
    EXPECT_FALSE(in.pressed('A'));
    EXPECT_FALSE(in.pressed('S'));
}

// One sound starts at most once per step; a stop in between lets it start again.
TEST_F(Runtime, ASoundIsNotStackedOnItselfWithinAStep) {
    rt::SimulatedAudio backend;
    rt::StepAudio audio(backend);
    rt::SoundAsset a{"a", "", 5}, b{"b", "", 5};
    audio.begin_step();
    audio.play(a, false, 1);
    audio.play(a, false, 1);
    audio.play(b, false, 1);
    EXPECT_EQ(backend.voices().size(), 2u) << "a once, b once";
    // Besides ending both voices, this has to forget what was started in the step, or the next
    // play of a would be held back.
    audio.stop_all();
    audio.play(a, false, 1);
    audio.play(a, false, 1);
    EXPECT_EQ(backend.voices().size(), 1u);
    audio.begin_step();
    audio.play(a, false, 1);
    EXPECT_EQ(backend.voices().size(), 2u) << "a later step may overlap it";
}

TEST_F(Runtime, KeyDownAndUpBetweenTwoStepsIsStillSeen) {
    rt::Input in;
    in.key_down('J');
    in.key_up('J');
    in.latch();
    EXPECT_TRUE(in.pressed('J'));
    EXPECT_TRUE(in.released('J'));
    // A press or release lasts for one latch, so the second latch clears both.
    in.latch();
    EXPECT_FALSE(in.pressed('J'));
    EXPECT_FALSE(in.held('J'));
}

TEST_F(Runtime, RandomIsSeedableAndChoosesOnlyGivenValues) {
    rt::Random a, b;
    a.fix_seed(42);
    b.fix_seed(42);
    // randomize must leave a fixed seed alone; a fresh seed here would let a and b drift apart.
    a.randomize();
    b.randomize();
    for (int i = 0; i < 50; ++i) {
        const double v = a.choose({20.0, 30.0, 40.0});
        EXPECT_EQ(v, b.choose({20.0, 30.0, 40.0}));
        EXPECT_TRUE(v == 20 || v == 30 || v == 40);
        const double r = a.range(2, 3);
        // The value is not needed, but b must draw as often as a for the next choose to match.
        b.range(2, 3);
        EXPECT_GE(r, 2);
        EXPECT_LT(r, 3);
    }
}

}  // namespace
