#pragma once
// Named read-outs of the running game for the simulator's `print`: each gives
// its value as JSON text.
#include <functional>
#include <map>
#include <string>

namespace zv {

using Probes = std::map<std::string, std::function<std::string()>>;

// Each room adds its own read-outs.
void core_probes(Probes& p);
void level_probes(Probes& p);
void screens_probes(Probes& p);
void recorder_probes(Probes& p);

// Game-wide fields by name, for `set` and `dump`. Table entries are
// written "pianorecord3[1]". Values are JSON: numbers or quoted texts.
bool set_field(const std::string& name, const std::string& json_value);
bool get_field(const std::string& name, std::string& json_out);
std::string dump_fields();

std::string json_quote(const std::string& s);
std::string json_number(double v);

}  // namespace zv
