#pragma once
// The chart player: lays the chart out as notes, starts the song, turns lane
// keys into shots and completes the level once the music has stopped.
#include <array>

#include "level/chart.h"
#include "runtime/game.h"

namespace zv {

class obj_prueba_lvl : public rt::Object<obj_prueba_lvl> {
public:
    static constexpr const char* type_name = "obj_prueba_lvl";
    void on_create() override;
    void on_screen_start() override;
    void on_begin_step() override;
    void on_step() override;
    void on_timer(int index) override;

    static constexpr double kIdle = -100;

    ChartArray Alarm_;
    ChartArray Nota_;
    int fpn = 0;
    double jojojo = 20;
    // Own timers, counted in time units.
    std::array<double, 12> Alarm{};

private:
    // The song's music: menu_song stays put while a level runs, and completion asks every step.
    const rt::SoundAsset* song_ = nullptr;
    void lay_out_entry();
    void start_music();
    void check_completion();
};

}  // namespace zv
