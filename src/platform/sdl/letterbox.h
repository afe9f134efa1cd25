#pragma once
// The 720 x 1600 canvas scaled into a window of any size, centred, with bars
// on the sides that do not match its aspect.
namespace rt {

constexpr int kCanvasWidth = 720;
constexpr int kCanvasHeight = 1600;

struct Letterbox {
    double x = 0, y = 0, width = kCanvasWidth, height = kCanvasHeight;  // in window units

    static Letterbox fit(double window_w, double window_h) {
        const double sx = window_w / kCanvasWidth, sy = window_h / kCanvasHeight;
        const double s = sx < sy ? sx : sy;
        Letterbox b;
        b.width = kCanvasWidth * s;
        b.height = kCanvasHeight * s;
        b.x = (window_w - b.width) / 2;
        b.y = (window_h - b.height) / 2;
        return b;
    }
    // Points in the bars land outside 0..720 / 0..1600.
    void to_canvas(double wx, double wy, double& cx, double& cy) const {
        cx = width > 0 ? (wx - x) * kCanvasWidth / width : -1;
        cy = height > 0 ? (wy - y) * kCanvasHeight / height : -1;
    }
};

}  // namespace rt
