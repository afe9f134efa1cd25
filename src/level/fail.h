#pragma once

namespace zv {

// Ends a failed level: play stops and the pause menu shows in fail mode.
void fail();

}  // namespace zv
