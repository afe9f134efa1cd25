// The backdrop is the level's floor: on every shown frame its picture, as
// drawn, covers the whole screen layer, so the screen's background colour
// never shows at its edges, whether steps are short or long, while it pulses
// and after a failure (when the hit line no longer covers the bottom edge).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "level/level_support.h"

namespace {

using zvtest::Level;

struct Box {
    double left, top, right, bottom;
};

// Where a recorded sprite call puts its picture on the screen layer.
Box drawn_box(const rt::DrawCall& c, const rt::Sprite& s) {
    const double rad = c.angle * std::numbers::pi / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    Box b{1e9, 1e9, -1e9, -1e9};
    for (double px : {-s.xorig, s.width - s.xorig})
        for (double py : {-s.yorig, s.height - s.yorig}) {
            const double dx = px * c.xscale, dy = py * c.yscale;
            const double x = c.x + dx * cs + dy * sn, y = c.y - dx * sn + dy * cs;
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
}

TEST(Backdrop, CoversTheScreenOnEveryFrame) {
    struct Case {
        const char* what;
        int hack;
        std::vector<double> dt;  // seconds a step, taken in turn
        int steps;
        bool until_failure;  // then 20 frames after it
    };
    const Case cases[] = {
        {"autoplay at 900 steps a second", 1, {1.0 / 900}, 5400, false},
        // A slow frame, then steps with almost no time in them: the pulse
        // shrinks in strides that do not add up to its growth.
        {"autoplay in uneven steps", 1, {0.031, 0.0004, 0.0004, 0.0004, 0.009}, 2000, false},
        {"failed, in 50 ms steps", 0, {0.05}, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level lv("INSANE", 1);
        lv.h.state().hack = c.hack;
        const rt::Sprite* picture = lv.h.game().sprite("spr_background");
        ASSERT_NE(picture, nullptr);
        int steps = 0, frames = 0, bare = 0, after_failure = 0;
        for (int i = 0; i < c.steps; ++i, ++steps) {
            lv.h.p.step_dt(c.dt[static_cast<std::size_t>(i) % c.dt.size()]);
            if (c.until_failure && !zv::hit_line() && ++after_failure > 20) break;
            for (const rt::DrawCall& d : lv.h.p.renderer.last_frame(rt::DrawCall::Kind::Sprite)) {
                if (d.name != "spr_background") continue;
                ++frames;
                const Box b = drawn_box(d, *picture);
                constexpr double kSliver = 0.01;  // px; less cannot show
                if (b.left > kSliver || b.top > kSliver || b.right < 720 - kSliver ||
                    b.bottom < 1600 - kSliver) {
                    if (bare++ == 0)
                        ADD_FAILURE() << "step " << i << ": the picture covers " << b.left << ".."
                                      << b.right << " x " << b.top << ".." << b.bottom;
                }
            }
        }
        EXPECT_EQ(frames, steps) << "one backdrop a frame";
        EXPECT_EQ(bare, 0) << "frames with the screen's edges bare";
        if (c.until_failure) {
            EXPECT_GT(after_failure, 20) << "the level did not fail";
        }
    }
}

}  // namespace
