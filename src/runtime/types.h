#pragma once
// Small value types shared by the runtime and its backends.
#include <cstdint>

namespace rt {

// 24-bit colour with red in the low byte (255 red, 65280 green, 16711680 blue).
using Color = std::int32_t;
constexpr Color kWhite = 16777215;
constexpr Color kBlack = 0;

constexpr int red_of(Color c) { return c & 0xFF; }
constexpr int green_of(Color c) { return (c >> 8) & 0xFF; }
constexpr int blue_of(Color c) { return (c >> 16) & 0xFF; }
constexpr Color make_color(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const Rect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    bool contains(double x, double y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

enum class PointerButton { Primary, Secondary };

enum class OsKind { Windows, Android, Linux };

// Key codes of the game: letters and digits are their upper-case ASCII codes.
namespace key {
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Alt = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int A = 65, C = 67, J = 74, K = 75, L = 76, P = 80, S = 83;
constexpr int Max = 256;
}  // namespace key

}  // namespace rt
