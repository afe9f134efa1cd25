#pragma once
// The chart recorder: counts steps, records one lane key per step with the
// count, drops a falling marker per key, and saves the recording as a chart file.
#include <vector>

#include "runtime/game.h"

namespace zv {

class obj_creador_lvl : public rt::Object<obj_creador_lvl> {
public:
    static constexpr const char* type_name = "obj_creador_lvl";
    void on_create() override;
    void on_step() override;
    void on_key_pressed(int code) override;
    void on_key_released(int code) override;
    void on_draw_screen() override;

    int fpn = 0;
    long count_alarm = 0;
    // Indexed from 1, as the chart arrays are.
    std::vector<double> Nota_{0.0};
    std::vector<double> Alarm_{0.0};

private:
    void record(int lane, double marker_x, rt::Color tint);
    void save();
};

// The chart file's name (and its section's): the recording's title and ".txt".
std::string chart_file_name();

}  // namespace zv
