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
    // "calibration" as "data.ini" held it when that was no number: kept so the
    // write-back leaves the file as the player left it.
    std::string calibration_unparsed;
};

// The record of this run.
GameState& state();

// The best-score table of a difficulty text, or null for any other text.
std::array<double, 41>* records_table(const std::string& dificultad);

// Seconds times calibration; a calibration that is no positive number plays
// at the default rate rather than freezing or reversing the level.
double effective_calibration();

}  // namespace zv
