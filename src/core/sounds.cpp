#include "core/sounds.h"

#include "runtime/game.h"

namespace zv {

const rt::SoundAsset* music(int number) {
    return rt::game().sound("mus_" + std::to_string(number));
}

const rt::SoundAsset* sound(const std::string& name) { return rt::game().sound(name); }

void play(const rt::SoundAsset* s, bool loop, int priority) {
    if (s) rt::game().audio().play(*s, loop, priority);
}

bool is_playing(const rt::SoundAsset* s) { return s && rt::game().audio().is_playing(*s); }

}  // namespace zv
