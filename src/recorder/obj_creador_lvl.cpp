#include "recorder/obj_creador_lvl.h"

#include <string>

#include "core/state.h"
#include "level/obj_ojo.h"

namespace zv {

namespace {

struct RecordedKey {
    int code;
    int lane;
    double marker_x;  // where that key's lane is seen on the turned level screen
};

// In the order they are tried: only the first key down in a step is recorded.
constexpr RecordedKey kKeys[] = {
    {rt::key::A, 1, 74},  {rt::key::S, 2, 218}, {rt::key::J, 3, 360},
    {rt::key::K, 4, 504}, {rt::key::L, 5, 648}, {rt::key::P, 6, 360},
};
constexpr double kSaveMarkerX = 648;
constexpr double kMarkerSpeed = 60;

void drop_marker(double x, rt::Color tint) {
    auto& m = rt::game().create<obj_ojo>(x, 0);
    m.vspeed = kMarkerSpeed;
    m.tint = tint;
}

}  // namespace

std::string chart_file_name() { return state().name_song + ".txt"; }

void obj_creador_lvl::on_create() {
    fpn = 0;
    count_alarm = 0;
    state().name_song = "Yatagarasu";
}

void obj_creador_lvl::on_step() {
    ++count_alarm;
    const rt::Input& in = rt::game().input();
    for (const auto& k : kKeys)
        if (in.pressed(k.code)) {
            record(k.lane, k.marker_x, k.lane == 6 ? rt::Color{255} : rt::kWhite);
            break;
        }
}

void obj_creador_lvl::record(int lane, double marker_x, rt::Color tint) {
    ++fpn;
    Nota_.resize(fpn + 1);
    Alarm_.resize(fpn + 1);
    Nota_[fpn] = lane;
    Alarm_[fpn] = static_cast<double>(count_alarm);
    drop_marker(marker_x, tint);
}

void obj_creador_lvl::on_key_pressed(int code) {
    if (code == rt::key::Space) save();
}

void obj_creador_lvl::save() {
    if (fpn > 0) {
        // One open and one atomic close for the whole recording: the file ends
        // as entry-by-entry writes would leave it, without a write per entry.
        rt::IniStore& ini = rt::game().ini();
        const std::string name = chart_file_name();
        ini.open(name);
        for (int i = fpn; i >= 1; --i) {
            ini.write_real(name, "Nota_[" + std::to_string(i) + "]", Nota_[i]);
            ini.write_real(name, "Alarm_[" + std::to_string(i) + "]", Alarm_[i]);
        }
        ini.close();
    }
    count_alarm = 0;
    drop_marker(kSaveMarkerX, rt::kWhite);
}

void obj_creador_lvl::on_key_released(int code) {
    rt::Game& g = rt::game();
    if (code == rt::key::Enter) {
        g.audio().stop_all();
        g.goto_screen("rm_menu");
    } else if (code == rt::key::Backspace) {
        g.restart_game();
    }
}

void obj_creador_lvl::on_draw_screen() {
    rt::game().draw().text(50, 50, std::to_string(fpn));
}

}  // namespace zv
