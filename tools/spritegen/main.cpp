// Draws every sprite of the game as PNG, writes sprites.manifest and a
// contact sheet of one frame of each.
//   spritegen OUT_DIR FONT.ttf
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "raster.h"

using namespace spritegen;

namespace {

constexpr float kPi = 3.14159265f;

// The game's one UI palette: dark violet panels, cyan and magenta light.
const Rgba kPanelTop = rgb(0.15f, 0.12f, 0.30f);
const Rgba kPanelBottom = rgb(0.05f, 0.04f, 0.12f);
const Rgba kCyan = rgb(0.35f, 0.90f, 1.0f);
const Rgba kMagenta = rgb(1.0f, 0.30f, 0.80f);
const Rgba kGold = rgb(1.0f, 0.82f, 0.30f);
const Rgba kWhite = rgb(1, 1, 1);
const Rgba kInk = rgb(0.02f, 0.02f, 0.05f);

// w and h are the size of one frame, not of the strip. centred puts the origin at w / 2, h / 2 in
// the manifest instead of the top left corner. frame_count is kept apart from frames because the
// backdrop keeps one picture in memory but counts 40.
struct Sprite {
    std::string name;
    int w, h;
    bool centred;
    std::vector<Canvas> frames;
    bool per_frame_files = false;  // frames already written one file each
    int frame_count = 0;
};

// Blends evenly from y0 to y1 and holds the end colours outside them, so y0 and y1 must differ.
// From 7 to 37, a y of 22 gives an equal mix.
Rgba vgrad(Rgba top, Rgba bottom, float y0, float y1, float y) {
    return mix(top, bottom, clamp01((y - y0) / (y1 - y0)));
}

// Round dark button with a lit ring, shared by the menu buttons and arrows.
void button_base(Canvas& c, Rgba ring) {
    // The radius comes from the width alone, so a square canvas is expected. On 130 px it is 57,
    // which leaves 8 px around the disc for the glow.
    float cx = c.width() / 2.0f, cy = c.height() / 2.0f, r = c.width() / 2.0f - 8;
    // Shapes are functions giving a signed distance, below zero inside; fill paints the inside.
    auto disc = [=](float x, float y) { return sd_circle(x, y, cx, cy, r); };
    // Glow comes before the fill, so the body covers the part of the light that falls inside it.
    c.glow(disc, with_alpha(ring, 0.45f), 3);
    c.fill(disc, [=](float, float y) { return vgrad(kPanelTop, kPanelBottom, cy - r, cy + r, y); });
    c.fill([=](float x, float y) { return sd_ring(x, y, cx, cy, r - 2, 1.6f); }, ring);
    // Faint sheen on the upper half.
    c.fill([=](float x, float y) { return sd_circle(x, y, cx, cy - r * 0.35f, r * 0.6f); },
           [=](float, float y) { return rgb(1, 1, 1, 0.10f * (1 - clamp01((y - (cy - r)) / r))); });
}

Canvas spr_negro() {
    Canvas c(40, 80);
    // A constant -1 puts each pixel inside the shape, so the whole canvas is filled without an
    // edge.
    c.fill([](float, float) { return -1.0f; }, rgb(0, 0, 0));
    return c;
}

// Drawn in white and greys alone, so that a tint decides the note's colour, as in the lane samples
// on the contact sheet.
Canvas spr_nota() {
    Canvas c(130, 44);
    // A box is given by its centre, half sizes and corner radius. Here 58 by 15 about (65, 22)
    // leaves 7 px on each side for the glow.
    auto body = [](float x, float y) { return sd_box(x, y, 65, 22, 58, 15, 15); };
    c.glow(body, rgb(1, 1, 1, 0.45f), 3.5f);
    c.fill(body,
           [](float, float y) { return vgrad(rgb(1, 1, 1), rgb(0.62f, 0.62f, 0.62f), 7, 37, y); });
    // Darker rim so the tinted note keeps an edge against the lit glow.
    c.fill(
        [&](float x, float y) {
            // Cuts the body down to its outermost 2.5 px. At a depth of 1 the result is -1, inside
            // the rim; at a depth of 4 it is 1.5, outside it.
            float d = body(x, y);
            return std::max(d, -d - 2.5f);
        },
        rgb(0.45f, 0.45f, 0.45f, 0.9f));
    c.fill([](float x, float y) { return sd_box(x, y, 65, 15, 46, 3.5f, 3.5f); },
           rgb(1, 1, 1, 0.75f));
    c.fill([](float x, float y) { return sd_segment(x, y, 30, 28, 100, 28, 1.2f); },
           rgb(0.35f, 0.35f, 0.35f, 0.5f));
    return c;
}

Canvas spr_bala() {
    Canvas c(26, 56);
    auto core = [](float x, float y) { return sd_segment(x, y, 13, 12, 13, 44, 6); };
    c.glow(core, rgb(0.8f, 0.95f, 1, 0.7f), 3.5f);
    c.fill(core, rgb(0.85f, 0.95f, 1));
    // A thinner white line on the same axis makes the middle look hotter than its pale blue edge.
    c.fill([](float x, float y) { return sd_segment(x, y, 13, 14, 13, 42, 2.5f); }, kWhite);
    return c;
}

Canvas spr_linea() {
    Canvas c(720, 40);
    auto band = [](float x, float y) { return sd_box(x, y, 360, 20, 352, 13, 13); };
    // Zero at both ends of the bar and one from 70 px inwards; the min makes it the same from left
    // and right.
    auto fade = [](float x) { return smooth(0, 70, std::min(x, 720 - x)); };
    c.glow(band, with_alpha(kCyan, 0.5f), 2.5f);
    c.fill(band, [&](float x, float y) {
        return with_alpha(vgrad(rgb(0.16f, 0.10f, 0.34f), rgb(0.05f, 0.03f, 0.14f), 7, 33, y),
                          0.55f + 0.3f * fade(x));
    });
    // Turns the band into an outline: moving the distance by 1.5 before fabs centres the line
    // inside the edge, and 1.2 to each side covers depths from 0.3 to 2.7 px.
    c.fill([&](float x, float y) { return std::fabs(band(x, y) + 1.5f) - 1.2f; },
           [&](float x, float) {
               return with_alpha(mix(kCyan, kWhite, 0.4f), 0.4f + 0.6f * fade(x));
           });
    c.fill([](float x, float y) { return sd_segment(x, y, 40, 20, 680, 20, 0.9f); },
           [&](float x, float) { return rgb(1, 1, 1, 0.35f * fade(x)); });
    return c;
}

Canvas spr_linea_2() {
    Canvas c(720, 16);
    auto line = [](float x, float y) { return sd_segment(x, y, 10, 8, 710, 8, 2); };
    c.glow(line, rgb(1, 0.35f, 0.45f, 0.5f), 2.5f);
    c.fill(line, rgb(1, 0.6f, 0.65f, 0.9f));
    return c;
}

// Nothing is drawn on it; only its size, 90 by 1600, reaches the strip and the manifest.
Canvas spr_touch() { return Canvas(90, 1600); }

Canvas spr_divisor() {
    Canvas c(4, 1600);
    c.fill([](float x, float y) { return sd_box(x, y, 2, 800, 1, 790); },
           [](float, float y) {
               // Opacity peaks at 0.28 and falls to nothing over the last 220 px at each end, so
               // the divider has no hard tips.
               return rgb(0.8f, 0.9f, 1, 0.28f * smooth(0, 220, std::min(y, 1600 - y)));
           });
    return c;
}

Canvas spr_pause() {
    Canvas c(80, 80);
    auto disc = [](float x, float y) { return sd_circle(x, y, 40, 40, 34); };
    c.glow(disc, with_alpha(kCyan, 0.5f), 2.5f);
    c.fill(disc, [](float, float y) {
        return with_alpha(vgrad(kPanelTop, kPanelBottom, 6, 74, y), 0.9f);
    });
    c.fill([](float x, float y) { return sd_ring(x, y, 40, 40, 32.5f, 1.6f); }, kCyan);
    // Two bars 10 px wide, from 26 to 36 and from 44 to 54, stand evenly about the centre at 40.
    for (float bx : {31.0f, 49.0f})
        c.fill([bx](float x, float y) { return sd_box(x, y, bx, 40, 5, 15, 2); }, kWhite);
    return c;
}

Canvas spr_pause_button() {
    Canvas c(460, 130);
    auto panel = [](float x, float y) { return sd_box(x, y, 230, 65, 220, 55, 26); };
    c.glow(panel, with_alpha(kCyan, 0.5f), 3.5f);
    c.fill(panel, [](float, float y) { return vgrad(kPanelTop, kPanelBottom, 10, 120, y); });
    // The outline lies 2 px inside the panel's edge, so it does not spill into the glow.
    c.fill([&](float x, float y) { return std::fabs(panel(x, y) + 2) - 1.7f; }, kCyan);
    c.fill([](float x, float y) { return sd_box(x, y, 230, 30, 190, 10, 10); },
           rgb(1, 1, 1, 0.07f));
    return c;
}

Canvas spr_logo(const Lettering& bold) {
    Canvas c(380, 170);
    auto streak = [](float x, float y) { return sd_segment(x, y, 50, 138, 330, 138, 2.5f); };
    c.glow(streak, with_alpha(kMagenta, 0.6f), 4);
    c.fill(streak, [](float x, float) { return mix(kCyan, kMagenta, (x - 50) / 280); });
    for (float dx : {30.0f, 350.0f})
        c.fill(
            [dx](float x, float y) {
                // A diamond at each end of the streak, centred on its height of 138.
                return sd_polygon(x, y, {{dx, 130}, {dx + 8, 138}, {dx, 146}, {dx - 8, 138}});
            },
            kWhite);
    // The font is given on the command line, so the lettering size is asked of it instead of being
    // fixed.
    int size = bold.fit("ZORVANE", 350, 100, 5, 120);
    bold.draw(
        c, "ZORVANE", size, 190, 72,
        [](float x, float y) {
            // Colour runs from cyan to magenta across the word. The second blend whitens the top,
            // where just 35 percent of that colour is used, and reaches the full colour at y =
            // 100.
            Rgba g = mix(kCyan, kMagenta, clamp01((x - 30) / 320));
            return mix(mix(kWhite, g, 0.35f), g, clamp01((y - 30) / 70));
        },
        5, kInk, 10, kMagenta);
    return c;
}

Canvas spr_sms(const Lettering& bold, int frame) {
    struct Look {
        const char* text;
        Rgba top, bottom;
    };
    const Look looks[5] = {
        {"PERFECT", rgb(1, 0.97f, 0.6f), rgb(1, 0.68f, 0.12f)},
        {"GREAT", rgb(0.6f, 1, 1), rgb(0.1f, 0.65f, 1)},
        {"GOOD", rgb(0.7f, 1, 0.6f), rgb(0.2f, 0.85f, 0.35f)},
        {"OK", rgb(0.9f, 0.75f, 1), rgb(0.62f, 0.38f, 1)},
        {"MISS", rgb(1, 0.55f, 0.55f), rgb(0.9f, 0.12f, 0.2f)},
    };
    // frame is not checked against the table, so the count of five passed in main has to match it.
    const Look& l = looks[frame];
    Canvas c(420, 110);
    int size = bold.fit(l.text, 380, 78, 4, 110);
    bold.draw(
        c, l.text, size, 210, 56, [&](float, float y) { return vgrad(l.top, l.bottom, 25, 85, y); },
        4, kInk, 9, l.bottom);
    return c;
}

Canvas spr_sms_2(int frame) {
    Canvas c(140, 70);
    // Runs from 0.125 for frame 0 to 1 for frame 7. Over that span the ellipse grows from radii of
    // 20.25 by 10 to 64 by 31 while its parts fade.
    float t = (frame + 1) / 8.0f;
    float rx = 14 + 50 * t, ry = 7 + 24 * t;
    auto ellipse = [=](float x, float y) {
        // Stretches y so that the ellipse becomes a circle of radius rx, measures there, and
        // scales the result back by ry / rx. At the top, where y is 35 - ry, dy is -rx and the
        // distance is exactly zero.
        float dx = x - 70, dy = (y - 35) * rx / ry;
        return (std::hypot(dx, dy) - rx) * ry / rx;
    };
    c.fill(ellipse, rgb(1, 1, 1, 0.35f * (1 - t)));
    // The ring thins as it grows, w falling from 5.575 in the first frame to 1.2 in the last.
    float w = 1.2f + 5 * (1 - t);
    c.glow([&](float x, float y) { return std::fabs(ellipse(x, y)) - w; },
           rgb(1, 1, 1, 0.6f * (1 - t * 0.7f)), 2.5f);
    c.fill([&](float x, float y) { return std::fabs(ellipse(x, y)) - w; },
           rgb(1, 1, 1, 1 - 0.7f * t));
    for (int k = 0; k < 8; ++k) {
        // Eight spokes 45 degrees apart, turned by half a step so that none lies on an axis.
        float a = k * kPi / 4 + kPi / 8;
        // These are multiples of the ellipse's radii, not pixels, so the spokes start just outside
        // the ring and travel outwards with it.
        float r0 = 1.05f + 0.1f * t, r1 = r0 + 0.25f;
        float ax = 70 + std::cos(a) * rx * r0, ay = 35 + std::sin(a) * ry * r0;
        float bx = 70 + std::cos(a) * rx * r1, by = 35 + std::sin(a) * ry * r1;
        c.fill([=](float x, float y) { return sd_segment(x, y, ax, ay, bx, by, 1.6f); },
               rgb(1, 1, 1, 1 - 0.8f * t));
    }
    return c;
}

// The level keeps the backdrop 15 px off the view's centre (the camera
// anchor's y + 15), so the picture runs on past the screen's top and bottom
// edges by more than that; the screen still sees the same 720 x 1600.
constexpr int kBackdropMargin = 32;
// Gives 1664. Half of it, 832, is the origin in the manifest, and that is the middle of the
// visible 1600 px plus the upper margin of 32.
constexpr int kBackdropHeight = 1600 + 2 * kBackdropMargin;

Canvas spr_background(int level) {
    Canvas c(720, kBackdropHeight);
    // Steps of about 0.618 of a turn keep the hues of neighbouring levels far apart. Dropping the
    // whole turns leaves a fraction: level 2 gives 1.236, so its hue is 0.236.
    float hue = level * 0.61803f;
    hue -= std::floor(hue);
    // The pattern changes with each level and its variant with each block of five: level 13 has
    // kind 3, variant 2 and, below, density 1.36. Over the 40 levels variant runs from 0 to 7.
    int kind = level % 5, variant = level / 5;
    Rgba top = hsv(hue, 0.75f, 0.07f), bottom = hsv(hue + 0.06f, 0.85f, 0.19f);
    Rgba line = hsv(hue + 0.12f, 0.55f, 0.55f);
    float density = 1 + variant * 0.18f;
    c.fill([](float, float) { return -1.0f; },
           [&](float x, float margin_y) {
               // From here y is measured on the screen, so 0 to 1600 is what is visible and the
               // margins lie outside that range.
               const float y = margin_y - kBackdropMargin;
               Rgba base = vgrad(top, bottom, 0, 1600, y);
               float v = 0;  // pattern light, kept low so notes stay on top
               switch (kind) {
                   case 0: {  // receding floor grid
                       // y is never below -32, so the divisor stays at 88 or more and cannot reach
                       // zero.
                       float depth = 1600 / (y + 120);
                       float gy = std::fabs(std::sin(depth * 9 * density));
                       // Dividing by y + 120 brings the upright lines together at x = 360, 120 px
                       // above the screen, while the other set crowds towards the top.
                       float gx = std::fabs(std::sin((x - 360) / (y + 120) * 9 * density));
                       v = smooth(0.96f, 1, gy) * 0.5f + smooth(0.97f, 1, gx) * 0.6f;
                       // Dims the grid towards the horizon, down to a tenth of its light at y = 0.
                       v *= clamp01(y / 1600 + 0.1f);
                       break;
                   }
                   case 1: {  // diagonal stripes
                       // x is weighted from 0.6 to 1.3 by the variant, which changes the slant. At
                       // density 1 the stripes repeat about every 239 px downwards.
                       float s = std::sin((x * (0.6f + 0.1f * variant) + y) / (38 / density));
                       v = smooth(0.6f, 1, s) * 0.45f;
                       break;
                   }
                   case 2: {  // rings from a point above the screen
                       // The centre sits 300 px above the screen and moves sideways by up to 60 px
                       // with the variant.
                       float r = std::hypot(x - 360 - 60 * std::sin(variant * 1.3f), y + 300);
                       v = smooth(0.85f, 1, std::sin(r / (30 / density))) * 0.5f;
                       break;
                   }
                   case 3: {  // dot lattice
                       float cell = 64 / density;
                       // Odd rows move half a cell sideways. Taking the remainder and subtracting
                       // half a cell gives the offset from the nearest dot's centre, so one dot
                       // formula serves the whole lattice.
                       float gx = std::fmod(x + (static_cast<int>(y / cell) % 2) * cell / 2, cell) -
                                  cell / 2;
                       float gy = std::fmod(y, cell) - cell / 2;
                       v = (1 - smooth(2.5f, 4.5f, std::hypot(gx, gy))) * 0.7f;
                       break;
                   }
                   default: {  // soft vertical light shafts
                       // Multiplying two waves of different lengths makes the shafts uneven in
                       // width and brightness.
                       float s = std::sin(x / (90 / density) + variant) *
                                 std::sin(x / 41.0f + variant * 2);
                       // Full strength down to y = 320, then falling to a fifth at the bottom of
                       // the screen.
                       v = smooth(0.3f, 1, s) * 0.35f * clamp01(1.2f - y / 1600);
                       break;
                   }
               }
               // Vignette at the edges.
               float edge =
                   smooth(0, 160, std::min(x, 720 - x)) * smooth(0, 200, std::min(y, 1600 - y));
               // v shifts the base only a little: a pattern light of 0.5 moves it 8 percent
               // towards the line colour.
               Rgba out = mix(base, line, v * 0.16f);
               // Brightness falls to 0.55 at the screen's edges and reaches 1 once x is 160 px and
               // y 200 px from them.
               float k = 0.55f + 0.45f * edge;
               return rgb(out.r * k, out.g * k, out.b * k);
           });
    return c;
}

Canvas spr_cover(const Lettering& bold, int album) {
    const char* titles[5] = {"Easy Demon", "Medium Demon", "Hard Demon", "Insane Demon",
                             "Extreme Demon"};
    const Rgba colours[5] = {rgb(0.25f, 0.95f, 0.6f), rgb(0.35f, 0.65f, 1), rgb(1, 0.62f, 0.15f),
                             rgb(1, 0.25f, 0.65f), rgb(0.95f, 0.12f, 0.15f)};
    // album indexes both tables unchecked, so they must hold as many entries as main asks for
    // covers.
    Rgba col = colours[album];
    Canvas c(480, 480);
    auto frame = [](float x, float y) { return sd_box(x, y, 240, 240, 228, 228, 36); };
    c.glow(frame, with_alpha(col, 0.5f), 4);
    c.fill(frame, [&](float x, float y) {
        // A round light behind the demon, from about a third of the album's colour to near black
        // 300 px away.
        float r = std::hypot(x - 240, y - 210) / 300;
        Rgba centre = rgb(col.r * 0.32f, col.g * 0.32f, col.b * 0.32f);
        return mix(centre, rgb(0.03f, 0.02f, 0.06f), clamp01(r));
    });
    c.fill([&](float x, float y) { return std::fabs(frame(x, y) + 3) - 2.2f; }, col);
    // The demon: a head with horns that grow with the album's difficulty.
    float horn = 60 + 18 * album;
    for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        // Corners are mirrored about x = 240 by s. The tip rises from y = 90 on album 0 to y = 18
        // on album 4 and leans outwards from 105 to 129 px.
        std::vector<Pt> h = {
            {240 + s * 45, 150}, {240 + s * 88, 175}, {240 + s * (105 + 6 * album), 150 - horn}};
        c.glow([h](float x, float y) { return sd_polygon(x, y, h); }, with_alpha(col, 0.5f), 4);
        c.fill(
            [h](float x, float y) { return sd_polygon(x, y, h); },
            [&](float, float y) { return vgrad(mix(col, kWhite, 0.5f), col, 150 - horn, 175, y); });
    }
    // The head goes on after the horns, so it hides their inner base corners, which lie about 79
    // px from its centre.
    auto head = [](float x, float y) { return sd_circle(x, y, 240, 215, 92); };
    c.glow(head, with_alpha(col, 0.6f), 5);
    c.fill(head, rgb(0.06f, 0.04f, 0.09f));
    c.fill([&](float x, float y) { return std::fabs(head(x, y) + 2) - 2.5f; }, col);
    for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        float tilt = 8 + 4 * album;
        // The inner corner drops as the outer one rises, so the glare sharpens with the album: on
        // album 4 they are at y = 207 and y = 171.
        std::vector<Pt> eye = {{240 + s * 18, 195 + tilt * 0.5f},
                               {240 + s * 62, 195 - tilt},
                               {240 + s * 55, 215},
                               {240 + s * 24, 215}};
        c.glow([eye](float x, float y) { return sd_polygon(x, y, eye); }, with_alpha(col, 0.9f), 5);
        c.fill([eye](float x, float y) { return sd_polygon(x, y, eye); }, mix(col, kWhite, 0.55f));
    }
    // Mouth: a grin on the easiest album, more teeth as it gets harder.
    int teeth = 3 + album * 2;
    std::vector<Pt> mouth;
    float mx0 = 180, mx1 = 300, my = 255;
    // The upper edge from left to right; lowering each odd point by 14 px makes the teeth.
    for (int k = 0; k <= teeth; ++k) {
        float x = mx0 + (mx1 - mx0) * k / teeth;
        float curve = 12 * std::sin(kPi * k / teeth);
        mouth.push_back({x, my + curve + ((k % 2) ? 14.0f : 0.0f)});
    }
    // The lower edge is walked back from right to left, so that the points follow one closed
    // outline.
    for (int k = teeth; k >= 0; --k) {
        float x = mx0 + (mx1 - mx0) * k / teeth;
        mouth.push_back({x, my + 26 * std::sin(kPi * k / teeth) + 6});
    }
    c.fill([mouth](float x, float y) { return sd_polygon(x, y, mouth); }, mix(col, kWhite, 0.3f));
    // One pip per album step, then the album's name.
    for (int k = 0; k <= album; ++k) {
        // Subtracting half the album number keeps the row centred on 240: album 2 gets pips at
        // 214, 240 and 266.
        float px = 240 + (k - album / 2.0f) * 26;
        c.fill(
            [px](float x, float y) {
                return sd_polygon(x, y, {{px, 336}, {px + 8, 344}, {px, 352}, {px - 8, 344}});
            },
            col);
    }
    // The titles differ in length, so each gets its own fitted size.
    int size = bold.fit(titles[album], 420, 52, 3, 64);
    bold.draw(
        c, titles[album], size, 240, 405, [](float, float) { return kWhite; }, 3, kInk, 6, col);
    return c;
}

Canvas spr_button(int frame) {
    Canvas c(130, 130);
    // The ring colour has to be settled here, since the shared base is painted before the icon
    // goes over it.
    button_base(c, frame == 7 ? kGold : kCyan);
    switch (frame) {
        case 0: {  // store: a shopping bag
            // y grows downwards, so angles from pi to 2 pi trace the upper half of the circle: the
            // bag's handle.
            c.fill([](float x, float y) { return sd_arc(x, y, 65, 54, 13, 3, kPi, 2 * kPi); },
                   kWhite);
            c.fill([](float x, float y) { return sd_box(x, y, 65, 75, 27, 22, 5); }, kWhite);
            // The handle's holes are painted in the panel colour, as fill adds paint and does not
            // cut through to the button.
            c.fill([](float x, float y) { return sd_circle(x, y, 54, 64, 3); }, kPanelBottom);
            c.fill([](float x, float y) { return sd_circle(x, y, 76, 64, 3); }, kPanelBottom);
            break;
        }
        case 1: {  // first social profile: a person
            c.fill([](float x, float y) { return sd_circle(x, y, 65, 50, 15); }, kWhite);
            // Taking the max keeps what lies in both shapes: the large circle is cut flat at y =
            // 92 and leaves only its top, the shoulders.
            c.fill([](float x, float y) { return std::max(sd_circle(x, y, 65, 102, 32), y - 92); },
                   kWhite);
            break;
        }
        case 4: {  // back
            c.fill([](float x, float y) { return sd_segment(x, y, 50, 65, 90, 65, 6); }, kWhite);
            c.fill(
                [](float x, float y) {
                    return sd_polygon(x, y, {{34, 65}, {60, 42}, {60, 88}});
                },
                kWhite);
            break;
        }
        case 5: {  // second social profile: a speech bubble
            c.fill(
                [](float x, float y) {
                    // Taking the min joins the bubble and its tail into one shape, so no seam
                    // shows where they overlap.
                    return std::min(sd_box(x, y, 65, 60, 32, 22, 11),
                                    sd_polygon(x, y, {{48, 76}, {64, 80}, {42, 96}}));
                },
                kWhite);
            for (float dx : {-13.0f, 0.0f, 13.0f})
                c.fill([dx](float x, float y) { return sd_circle(x, y, 65 + dx, 60, 4); },
                       kPanelBottom);
            break;
        }
        case 6: {  // video channel: a play screen
            c.fill([](float x, float y) { return sd_box(x, y, 65, 65, 33, 24, 9); }, kWhite);
            c.fill(
                [](float x, float y) {
                    return sd_polygon(x, y, {{57, 51}, {57, 79}, {81, 65}});
                },
                kPanelBottom);
            break;
        }
        case 7: {  // difficulty: a plain light face for the dark rating digits
            c.fill([](float x, float y) { return sd_circle(x, y, 65, 65, 40); },
                   [](float, float y) {
                       return vgrad(rgb(1, 0.96f, 0.75f), rgb(1, 0.78f, 0.35f), 25, 105, y);
                   });
            // Twelve dots 30 degrees apart at radius 47, between the face of radius 40 and the
            // button's ring at 55.
            for (int k = 0; k < 12; ++k) {
                float a = k * kPi / 6;
                float px = 65 + std::cos(a) * 47, py = 65 + std::sin(a) * 47;
                c.fill([=](float x, float y) { return sd_circle(x, y, px, py, 2.2f); }, kGold);
            }
            break;
        }
        default:
            break;  // 2 and 3: plain
    }
    return c;
}

Canvas spr_flecha(int frame) {
    Canvas c(130, 130);
    button_base(c, kMagenta);
    // The sign mirrors the chevron about x = 65: frame 0 has its tip at 51 and points left, the
    // other at 79 and points right.
    float s = frame == 0 ? -1.0f : 1.0f;
    auto chevron = [s](float x, float y) {
        return std::min(sd_segment(x, y, 65 - s * 12, 38, 65 + s * 14, 65, 7),
                        sd_segment(x, y, 65 + s * 14, 65, 65 - s * 12, 92, 7));
    };
    c.glow(chevron, with_alpha(kMagenta, 0.7f), 4);
    c.fill(chevron, kWhite);
    return c;
}

Canvas spr_gamemodes(const Lettering& bold, int frame) {
    Canvas c(220, 110);
    // Frame 0 is the cyan MODE 1; another index falls through to the magenta MODE 2, here and in
    // the text below.
    Rgba col = frame == 0 ? kCyan : kMagenta;
    auto panel = [](float x, float y) { return sd_box(x, y, 110, 55, 102, 46, 22); };
    c.glow(panel, with_alpha(col, 0.5f), 3.5f);
    c.fill(panel, [](float, float y) { return vgrad(kPanelTop, kPanelBottom, 9, 101, y); });
    c.fill([&](float x, float y) { return std::fabs(panel(x, y) + 2) - 1.7f; }, col);
    const char* text = frame == 0 ? "MODE 1" : "MODE 2";
    int size = bold.fit(text, 176, 50, 3, 60);
    bold.draw(
        c, text, size, 110, 56, [](float, float) { return kWhite; }, 3, kInk, 5, col);
    return c;
}

Canvas spr_vida() {
    Canvas c(64, 60);
    auto heart = [](float x, float y) {
        // The heart is two circles joined to a triangle that starts at y = 27, a little below
        // their centres, so the three overlap without a gap.
        return std::min({sd_circle(x, y, 22, 21, 14.5f), sd_circle(x, y, 42, 21, 14.5f),
                         sd_polygon(x, y, {{8.6f, 27}, {55.4f, 27}, {32, 53}})});
    };
    c.glow(heart, rgb(1, 0.3f, 0.45f, 0.6f), 2.5f);
    c.fill(heart, [](float, float y) {
        return vgrad(rgb(1, 0.45f, 0.55f), rgb(0.82f, 0.06f, 0.2f), 7, 53, y);
    });
    c.fill(
        [&](float x, float y) {
            // Leaves the outermost 1.8 px of the heart, drawn as its dark rim.
            float d = heart(x, y);
            return std::max(d, -d - 1.8f);
        },
        rgb(0.45f, 0.02f, 0.1f, 0.9f));
    c.fill([](float x, float y) { return sd_circle(x, y, 21, 17, 5); }, rgb(1, 1, 1, 0.55f));
    return c;
}

Canvas spr_calibra() {
    Canvas c(130, 130);
    button_base(c, kCyan);
    // From 150 to 390 degrees is a sweep of 240 through the top of the dial, as y grows downwards;
    // the gap is at the bottom.
    const float a0 = kPi * 150 / 180, a1 = kPi * 390 / 180;
    c.fill([=](float x, float y) { return sd_arc(x, y, 65, 70, 36, 4, a0, a1); },
           [=](float x, float y) {
               // atan2 answers between -pi and pi, so whole turns are added until the angle is
               // past a0. A point straight to the right goes from 0 to 360 degrees and gets t =
               // 0.875.
               float a = std::atan2(y - 70, x - 65);
               while (a < a0) a += 2 * kPi;
               float t = clamp01((a - a0) / (a1 - a0));
               // Two blends meet in yellow at the middle: green to yellow in the first half,
               // yellow to red in the second.
               return t < 0.5f ? mix(rgb(0.3f, 1, 0.4f), rgb(1, 0.95f, 0.3f), t * 2)
                               : mix(rgb(1, 0.95f, 0.3f), rgb(1, 0.3f, 0.3f), t * 2 - 1);
           });
    // Nine ticks for eight gaps, 30 degrees apart, so both ends of the scale are marked.
    for (int k = 0; k <= 8; ++k) {
        float a = a0 + (a1 - a0) * k / 8;
        float ax = 65 + std::cos(a) * 25, ay = 70 + std::sin(a) * 25;
        float bx = 65 + std::cos(a) * 29, by = 70 + std::sin(a) * 29;
        c.fill([=](float x, float y) { return sd_segment(x, y, ax, ay, bx, by, 1.3f); },
               rgb(1, 1, 1, 0.8f));
    }
    // At 300 degrees the needle points up and to the right, 62.5 percent of the way along the
    // scale.
    float na = kPi * 300 / 180;
    c.fill(
        [=](float x, float y) {
            return sd_segment(x, y, 65, 70, 65 + std::cos(na) * 30, 70 + std::sin(na) * 30, 3);
        },
        kWhite);
    c.fill([](float x, float y) { return sd_circle(x, y, 65, 70, 7); }, kWhite);
    return c;
}

Canvas spr_deco_gamemode_2() {
    // Light, so the grey tint and low opacity it is drawn with leave a soft ornament.
    Canvas c(260, 140);
    Rgba w = rgb(1, 1, 1, 0.95f);
    auto diamond = [](float x, float y) {
        return sd_polygon(x, y, {{130, 44}, {156, 70}, {130, 96}, {104, 70}});
    };
    // Without an offset inside fabs the outline straddles the diamond's edge, which leaves a gap
    // around the smaller solid diamond drawn next.
    c.fill([&](float x, float y) { return std::fabs(diamond(x, y)) - 2.5f; }, w);
    c.fill(
        [](float x, float y) {
            return sd_polygon(x, y, {{130, 58}, {142, 70}, {130, 82}, {118, 70}});
        },
        w);
    // Each half is drawn by the same code, mirrored about x = 130 by s.
    for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        c.fill([s](float x,
                   float y) { return sd_segment(x, y, 130 + s * 34, 70, 130 + s * 118, 70, 2); },
               w);
        c.fill([s](float x, float y) { return sd_circle(x, y, 130 + s * 122, 70, 4); }, w);
        for (int k = 1; k <= 3; ++k) {
            // The pairs start 54, 74 and 94 px from the middle. Their tips lie 18, 22 and 26 px
            // above and below the centre line, so they open wider towards the ends.
            float x0 = 130 + s * (34 + k * 20);
            c.fill(
                [=](float x, float y) {
                    return std::min(sd_segment(x, y, x0, 70, x0 + s * 12, 56 - k * 4, 1.6f),
                                    sd_segment(x, y, x0, 70, x0 + s * 12, 84 + k * 4, 1.6f));
                },
                w);
        }
    }
    // With y downwards, 1.2 to 1.8 pi is the arch over the diamond; the next call draws its mirror
    // image below.
    c.fill([](float x, float y) { return sd_arc(x, y, 130, 70, 52, 1.6f, kPi * 1.2f, kPi * 1.8f); },
           w);
    c.fill([](float x, float y) { return sd_arc(x, y, 130, 70, 52, 1.6f, kPi * 0.2f, kPi * 0.8f); },
           w);
    return c;
}

Canvas spr_esquina() {
    Canvas c(160, 160);
    auto outer = [](float x, float y) {
        return std::min(sd_segment(x, y, 14, 14, 150, 14, 3), sd_segment(x, y, 14, 14, 14, 150, 3));
    };
    auto inner = [](float x, float y) {
        return std::min(sd_segment(x, y, 30, 30, 110, 30, 1.6f),
                        sd_segment(x, y, 30, 30, 30, 110, 1.6f));
    };
    // One near the corner and zero from 150 px out. Using the larger coordinate makes both arms
    // fade alike, though their colours keep at least 0.3 opacity.
    auto fade = [](float x, float y) { return 1 - smooth(60, 150, std::max(x, y)); };
    c.glow(outer, with_alpha(kCyan, 0.5f), 3);
    c.fill(outer, [&](float x, float y) { return with_alpha(kCyan, 0.3f + 0.7f * fade(x, y)); });
    c.fill(inner, [&](float x, float y) { return with_alpha(kMagenta, 0.3f + 0.7f * fade(x, y)); });
    // Centred on (14, 14), where the outer arms meet, so it covers their joint.
    c.fill(
        [](float x, float y) {
            return sd_polygon(x, y, {{14, 4}, {24, 14}, {14, 24}, {4, 14}});
        },
        kWhite);
    return c;
}

Canvas s_Mano() {
    Canvas c(100, 110);
    auto hand = [](float x, float y) {
        // Each min adds one more part to the hand, which makes palm, fingers and thumb a single
        // outline for the glow and both fills.
        float d = sd_segment(x, y, 44, 16, 44, 62, 10);  // pointing finger
        d = std::min(d, sd_box(x, y, 54, 80, 26, 22, 12));
        d = std::min(d, sd_segment(x, y, 60, 58, 60, 70, 8.5f));
        d = std::min(d, sd_segment(x, y, 73, 61, 73, 72, 8));
        d = std::min(d, sd_segment(x, y, 84, 66, 84, 76, 7));
        d = std::min(d, sd_segment(x, y, 30, 84, 17, 66, 8.5f));  // thumb
        return d;
    };
    c.glow(hand, rgb(1, 1, 1, 0.45f), 3);
    c.fill(hand, kInk);
    // Adding 2.5 to the distance shrinks the shape, so the ink filled before it shows as a border
    // of that width. vgrad is fed x here, so the shading runs from left to right.
    c.fill([&](float x, float y) { return hand(x, y) + 2.5f; },
           [](float x, float) { return vgrad(rgb(1, 1, 1), rgb(0.78f, 0.8f, 0.9f), 20, 90, x); });
    c.fill([](float x, float y) { return sd_segment(x, y, 40, 18, 40, 40, 2.5f); },
           rgb(1, 1, 1, 0.8f));
    c.fill([](float x, float y) { return sd_segment(x, y, 64, 66, 64, 68, 1); },
           rgb(0.4f, 0.4f, 0.5f, 0.8f));
    return c;
}

Canvas spr_ojo() {
    Canvas c(56, 56);
    auto ring = [](float x, float y) { return sd_ring(x, y, 28, 28, 20, 3.5f); };
    c.fill([](float x, float y) { return sd_circle(x, y, 28, 28, 17); }, rgb(1, 1, 1, 0.15f));
    c.glow(ring, rgb(1, 1, 1, 0.6f), 3);
    c.fill(ring, kWhite);
    return c;
}

// Sets frames side by side, each at its index times the width: frame 3 of a 130 px button starts
// at x = 390. There must be at least one frame, and the rest must share the first one's size.
Canvas strip(const std::vector<Canvas>& frames) {
    Canvas s(frames[0].width() * static_cast<int>(frames.size()), frames[0].height());
    for (std::size_t i = 0; i < frames.size(); ++i)
        s.draw(frames[i], static_cast<int>(i) * frames[0].width(), 0);
    return s;
}

// A grid of every sprite's first frame (scaled to fit) over a checker, with names.
Canvas contact_sheet(const std::vector<Sprite>& sprites, const Lettering& label) {
    const int cell_w = 240, cell_h = 260, cols = 6, pic = 200;
    // Rounds up, with one more cell for the tinted note: 23 sprites need 24 cells, which makes 4
    // rows of 6.
    int rows = static_cast<int>((sprites.size() + 1 + cols - 1) / cols);
    Canvas sheet(cols * cell_w, rows * cell_h);
    sheet.fill([](float, float) { return -1.0f; },
               [](float x, float y) {
                   bool dark = (static_cast<int>(x / 16) + static_cast<int>(y / 16)) % 2;
                   return dark ? rgb(0.16f, 0.16f, 0.18f) : rgb(0.22f, 0.22f, 0.25f);
               });
    auto place = [&](const Canvas& c, int index, const std::string& name) {
        int cx = (index % cols) * cell_w, cy = (index / cols) * cell_h;
        // Capped at 1, so small sprites keep their size. A 4 by 1600 divider gets k = 0.125 and a
        // width of 0, which the max below raises to 1 so that it still shows.
        float k = std::min(1.0f, std::min(static_cast<float>(pic) / c.width(),
                                          static_cast<float>(pic) / c.height()));
        int w = std::max(1, static_cast<int>(c.width() * k)),
            h = std::max(1, static_cast<int>(c.height() * k));
        // Centres the scaled picture in its 200 px square; the rest of the cell's height is left
        // for the name.
        sheet.draw_scaled(c, cx + (cell_w - w) / 2, cy + 10 + (pic - h) / 2, w, h);
        label.draw(
            sheet, name, 16, cx + cell_w / 2.0f, cy + cell_h - 30.0f,
            [](float, float) { return kWhite; }, 0, kInk);
    };
    int i = 0;
    for (const Sprite& s : sprites) place(s.frames[0], i++, s.name);
    // The note as the lanes tint it, to judge the lane colours at a glance.
    Canvas lanes(150, 5 * 50);
    const Rgba tints[5] = {rgb(0, 1, 0), rgb(1, 0, 0), rgb(1, 1, 0), rgb(0, 0, 1),
                           rgb(1, 0.63f, 0.25f)};
    // Relies on main listing spr_nota second; a sprite inserted before it would be tinted instead.
    const Sprite& nota = sprites[1];
    for (int k = 0; k < 5; ++k) {
        // Tinting changes the canvas itself, so each lane starts from a fresh copy.
        Canvas t = nota.frames[0];
        t.tint(tints[k]);
        lanes.draw(t, 10, k * 50 + 3);
    }
    // i has moved past the last sprite, so this takes the extra cell counted in rows.
    place(lanes, i, "spr_nota tinted");
    return sheet;
}

}  // namespace

// Returns 2 for wrong arguments and 1 when SDL_ttf fails to start or a file cannot be written. The
// output directory is not created here.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: spritegen OUT_DIR FONT.ttf\n";
        return 2;
    }
    const std::string out = argv[1];
    if (TTF_Init() != 0) {
        std::cerr << "TTF_Init: " << TTF_GetError() << "\n";
        return 1;
    }
    // Comes after TTF_Init, which SDL_ttf needs before a font can be opened.
    const Lettering bold(argv[2]);

    std::vector<Sprite> sprites;
    auto one = [&](std::string name, bool centred, std::vector<Canvas> frames) {
        // Size and count are read before the frames are moved away. The first frame's size stands
        // for them all.
        int w = frames[0].width(), h = frames[0].height();
        int n = static_cast<int>(frames.size());
        sprites.push_back({std::move(name), w, h, centred, std::move(frames), false, n});
    };
    auto frames = [](int n, const std::function<Canvas(int)>& make) {
        std::vector<Canvas> v;
        for (int i = 0; i < n; ++i) v.push_back(make(i));
        return v;
    };

    // This order is also that of the manifest and the contact sheet, which finds the note by its
    // position. Sprites marked false have their origin at the top left.
    one("spr_negro", false, {spr_negro()});
    one("spr_nota", true, {spr_nota()});
    one("spr_bala", true, {spr_bala()});
    one("spr_linea", true, {spr_linea()});
    one("spr_linea_2", true, {spr_linea_2()});
    one("spr_sms", true, frames(5, [&](int i) { return spr_sms(bold, i); }));
    one("spr_sms_2", true, frames(8, spr_sms_2));
    one("spr_touch", false, {spr_touch()});
    one("spr_divisor", false, {spr_divisor()});
    one("spr_pause", true, {spr_pause()});
    one("spr_pause_button", true, {spr_pause_button()});
    one("spr_logo", true, {spr_logo(bold)});
    one("spr_cover", true, frames(5, [&](int i) { return spr_cover(bold, i); }));
    one("spr_button", true, frames(8, spr_button));
    one("spr_flecha", true, frames(2, spr_flecha));
    one("spr_gamemodes", true, frames(2, [&](int i) { return spr_gamemodes(bold, i); }));
    one("spr_vida", true, {spr_vida()});
    one("spr_calibra", true, {spr_calibra()});
    one("spr_deco_gamemode_2", true, {spr_deco_gamemode_2()});
    one("spr_esquina", false, {spr_esquina()});
    one("s_Mano", true, {s_Mano()});
    one("spr_ojo", true, {spr_ojo()});

    // Combined with &=, so a failed write does not stop the ones after it; the exit status is
    // settled at the end.
    bool ok = true;
    for (const Sprite& s : sprites) ok &= strip(s.frames).write_png(out + "/" + s.name + ".png");

    // The backdrop is one file per frame, drawn in parallel and not kept.
    constexpr int kBackdrops = 40;
    // Ints, because threads write neighbouring entries at the same time. A vector of bool packs
    // its entries into shared words, and such writes would race.
    std::vector<int> written(kBackdrops, 0);
    {
        // hardware_concurrency may answer 0 when it cannot tell, and then one thread does the
        // work.
        unsigned n = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < n; ++t)
            pool.emplace_back([&, t] {
                // Thread t takes every n-th picture: of 8 threads, number 3 draws 3, 11, 19, 27
                // and 35. No index falls to two threads, so no lock is needed.
                for (int i = static_cast<int>(t); i < kBackdrops; i += static_cast<int>(n))
                    written[i] = spr_background(i).write_png(out + "/spr_background_" +
                                                             std::to_string(i) + ".png");
            });
        // Joined before written is read; the threads also hold references to it and to out.
        for (auto& th : pool) th.join();
    }
    for (int w : written) ok &= w != 0;
    // Frame 0 is drawn once more for the contact sheet, as the threads kept none of theirs.
    Sprite backdrop{"spr_background", 720, kBackdropHeight, true, {spr_background(0)}, true,
                    kBackdrops};

    std::ofstream manifest(out + "/sprites.manifest");
    manifest << "# sprite NAME FILE FRAME_W FRAME_H XORIG YORIG FRAMES\n";
    // Origins use whole-number halves, so the 130 by 44 note gets 65 and 22.
    for (const Sprite& s : sprites)
        manifest << "sprite " << s.name << " " << s.name << ".png " << s.w << " " << s.h << " "
                 << (s.centred ? s.w / 2 : 0) << " " << (s.centred ? s.h / 2 : 0) << " "
                 << s.frame_count << "\n";
    // Written apart from the loop because its file name holds %d, the place of the frame number in
    // the files written above, from 0 to 39.
    manifest << "sprite spr_background spr_background_%d.png 720 " << kBackdropHeight << " 360 "
             << kBackdropHeight / 2 << " " << kBackdrops << "\n";
    ok &= static_cast<bool>(manifest);

    // Added only now, after the strip and manifest loops, so the backdrop gets neither a strip
    // file nor a second manifest line but still appears on the contact sheet.
    sprites.push_back(std::move(backdrop));
    ok &= contact_sheet(sprites, bold).write_png(out + "/contact_sheet.png");
    TTF_Quit();
    if (!ok) {
        std::cerr << "spritegen: could not write into " << out << "\n";
        return 1;
    }
    return 0;
}
