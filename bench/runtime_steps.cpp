// Steps per second of a headless screen at 900 steps per second: a sweeping
// line reactivates a rectangle every step along a track of deactivated
// instances, while about 60 active ones collide. Compares 3,000 parked
// instances with 30 to show the cost follows the active ones only.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless/headless_platform.h"

namespace {

constexpr double kSpacing = 28;  // ~60 instances inside the 1728-pixel band

constexpr double kSpeed = 0.25;  // the sweep stays short of the parked track all run

struct Sweep;

struct Shot : rt::Object<Shot> {
    static constexpr const char* type_name = "BenchShot";
    Shot() { sprite = rt::game().sprite("spr_bala"); }
};

struct Piece : rt::Object<Piece> {
    static constexpr const char* type_name = "BenchPiece";
    int hits = 0;
    Piece() {
        sprite = rt::game().sprite("spr_nota");
        collide_with<Sweep>();
        collide_with<Shot>();
        vspeed = kSpeed;  // the band travels with the sweep, so it stays active
    }
    void on_begin_step() override;
    void on_collision(rt::Instance&) override { ++hits; }
};

struct Sweep : rt::Object<Sweep> {
    static constexpr const char* type_name = "BenchSweep";
    Sweep() { sprite = rt::game().sprite("spr_linea"); }
    void on_step() override {
        vspeed = kSpeed;
        rt::View& v = rt::game().view(0);
        v.y = y - 64;
        rt::game().activate_region({v.x - 64, v.y - 64, v.x + v.width + 64, v.y + v.height + 64});
    }
};

void Piece::on_begin_step() {
    const Sweep* s = rt::game().first<Sweep>();
    if (s && rt::box_distance(*this, *s) > 2000) rt::game().deactivate(*this);
}

double run(int parked, long steps) {
    const std::string dir = (std::filesystem::temp_directory_path() / "zorvane-bench").string();
    rt::HeadlessPlatform p(ZORVANE_ASSET_DIR, dir);
    rt::Game& g = *p.game;
    g.add_screen({.name = "bench", .rate = 900});
    g.start();
    g.create<Sweep>(360, 0);
    for (int i = 0; i < 5; ++i) g.create<Shot>(74 + 144 * i, 600).vspeed = kSpeed;
    // The active band first, then the parked track beyond it.
    const int band = 60;
    for (int i = 0; i < band; ++i) g.create<Piece>(74 + 144 * (i % 5), 100 + i * kSpacing);
    for (int i = 0; i < parked; ++i) {
        auto& piece = g.create<Piece>(74 + 144 * (i % 5), 90000 + i * kSpacing);
        g.deactivate(piece);
    }
    const double dt = 1.0 / 900;
    for (int i = 0; i < 1000; ++i) g.step(dt, false);  // warm up
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < steps; ++i) g.step(dt, false);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("  %5d parked, %3zu active at the end: %.0f steps/s\n", parked,
                g.count_active(rt::type_id<Piece>()), steps / secs);
    return steps / secs;
}

}  // namespace

int main() {
    const long steps = 300000;
    std::printf("runtime steps per second (target >= 200000; 3000 within 10%% of 30)\n");
    const double big = run(3000, steps);
    const double small = run(30, steps);
    std::printf("ratio 3000/30: %.3f\n", big / small);
    return 0;
}
