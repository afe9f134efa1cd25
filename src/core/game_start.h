#pragma once
// Start-up, the end-of-level save and the advert calls.

namespace zv {

inline constexpr const char* kDataFile = "data.ini";
inline constexpr const char* kDataSection = "Niveles";

void Game_Start();
void Game_End();

// The advert calls the game makes; identifiers are build settings.
void ads_load();
void ads_show();

// Recomputes delta_factor from the step's elapsed time.
void update_delta_factor();

}  // namespace zv
