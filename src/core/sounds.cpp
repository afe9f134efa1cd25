/*
 * Looks sounds up by number or name and passes playback to the game's audio; lookups can feed play
 * and is_playing directly.
 */
#include "core/sounds.h"

#include <cstdio>

#include "runtime/game.h"

namespace zv {

const rt::SoundAsset* music(int number) {
    // Asked every step on the level, so built without allocating.
    char name[24];
    const int n = std::snprintf(name, sizeof name, "mus_%d", number);
    // Even "mus_-2147483648" is 15 characters, so n stays within the buffer; a negative n,
    // snprintf's error, becomes an empty name.
    return rt::game().sound(std::string_view(name, n > 0 ? static_cast<std::size_t>(n) : 0));
}

const rt::SoundAsset* sound(const std::string& name) { return rt::game().sound(name); }

void play(const rt::SoundAsset* s, bool loop, int priority) {
    if (s) rt::game().audio().play(*s, loop, priority);
}

bool is_playing(const rt::SoundAsset* s) { return s && rt::game().audio().is_playing(*s); }

}  // namespace zv
