#pragma once
// Sounds by the names the game uses for them.
#include <string>

#include "runtime/assets.h"

namespace zv {

// The music asset of a number (the catalogue's numbers, 5 for start-up), or null.
const rt::SoundAsset* music(int number);
const rt::SoundAsset* sound(const std::string& name);

// Conveniences that tolerate a missing asset: it plays nothing and never plays.
void play(const rt::SoundAsset* s, bool loop, int priority);
bool is_playing(const rt::SoundAsset* s);

}  // namespace zv
