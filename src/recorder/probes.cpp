/*
 * Publishes the chart recorder's entry and step counts as probes, looked up at each call and 0
 * while no recorder exists.
 */
#include "core/probes.h"
#include "recorder/obj_creador_lvl.h"

namespace zv {

void recorder_probes(Probes& p) {
    p["recorder_entries"] = [] {
        const auto* r = rt::game().first<obj_creador_lvl>();
        return json_number(r ? r->fpn : 0);
    };
    p["recorder_count"] = [] {
        const auto* r = rt::game().first<obj_creador_lvl>();
        return json_number(r ? static_cast<double>(r->count_alarm) : 0);
    };
}

}  // namespace zv
