#pragma once
// The game-wide state: one record alive for the whole run.
#include <array>
#include <string>

#include "runtime/types.h"

namespace zv {

struct GameState {
    int nivel = 1;
    int nivel_maximo = 40;
    int Albun = 1;
    int Albun_Maximo = 5;
    std::string Albun_Name = "No Album";
    std::string name_song = "No Song";
    int menu_song = 5;
    std::string dificultad = "INSANE";
    double gamemodes = 2;
    double calibration = 60;
    // Start-up leaves it to the first hit line or chart player; 1 is a safe start.
    double delta_factor = 1;
    std::array<double, 41> pianorecord1{};
    std::array<double, 41> pianorecord2{};
    std::array<double, 41> pianorecord3{};
    double puntaje = 0;
    double vida = 100;
    double progree = 0;
    double negrito = 0;
    double volumen = 0;
    double hack = 0;
    double creador = 0;
    rt::Color colorxd = 255;
    // "data.ini" held a value that start-up refused: it plays at the default,
    // and the write-back leaves the file as the player left it.
    bool calibration_refused = false;
    bool gamemodes_refused = false;
};

// The record of this run.
GameState& state();

// The best-score table of a difficulty text, or null for any other text.
std::array<double, 41>* records_table(const std::string& dificultad);

// The calibrations a level plays at. Below 15 a level waits more than 10 s
// for its music and crawls; above 240 a shot moves 40 px per step at 900
// steps per second, near the size of a note, and the line outruns the view's
// reactivation band. Inside, every conversion to an integer stays defined.
inline constexpr double kCalibrationMin = 15;
inline constexpr double kCalibrationMax = 240;
bool calibration_playable(double calibration);

// Game modes beyond this are refused: the frame and record casts stay defined.
inline constexpr double kGameModeLimit = 1e9;
bool gamemodes_readable(double gamemodes);

// Seconds times calibration; a calibration outside the playable range plays
// at the default rate rather than freezing, reversing or overflowing.
double effective_calibration();

}  // namespace zv
