// The game-wide fields by name, for the simulator's `set`, `print` and `dump`.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/obj_negro.h"
#include "core/probes.h"
#include "core/state.h"
#include "runtime/checked.h"
#include "runtime/game.h"

namespace zv {

std::string json_quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string json_number(double v) {
    // JSON has no spelling for NaN or infinity.
    if (!std::isfinite(v)) return "null";
    // Whole values print without a decimal part, so 60.0 gives 60. The limit of 1e15 also keeps
    // the cast within the range of long long.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

namespace {

// One named value with its reader and writer. The closures refer to the live variable and hold no
// copy, so a Field must not outlive what it was built on.
struct Field {
    std::string name;
    std::function<std::string()> get;
    std::function<bool(const std::string&)> set;
};

// The whole text has to be a finite number: "12" passes, while "12abc", "" and "inf" fail. The
// output is written even on failure, so callers must test the result before using it.
bool parse_number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(out);
}

bool parse_text(const std::string& json, std::string& out) {
    // The length test comes first because a lone quote mark would pass as both the opening and the
    // closing one.
    if (json.size() < 2 || json.front() != '"' || json.back() != '"') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < json.size(); ++i) {
        // A backslash is dropped and the character after it is taken as it stands. The bound stops
        // this from consuming the closing quote: in "a\" the backslash is the last character
        // inside, so it is kept.
        if (json[i] == '\\' && i + 2 < json.size()) ++i;
        out += json[i];
    }
    return true;
}

template <class T>
Field number_field(const std::string& name, T& ref) {
    return {name, [&ref] { return json_number(static_cast<double>(ref)); },
            [&ref](const std::string& v) {
                double d;
                if (!parse_number(v, d)) return false;
                // An integer field goes through a checked conversion, since casting a double that
                // does not fit is undefined in C++. A refused value leaves the field as it was.
                if constexpr (std::is_integral_v<T>) {
                    const auto whole = rt::checked_integer<T>(d);
                    if (!whole) return false;
                    ref = *whole;
                } else {
                    ref = static_cast<T>(d);
                }
                return true;
            }};
}

Field text_field(const std::string& name, std::string& ref) {
    return {name, [&ref] { return json_quote(ref); },
            [&ref](const std::string& v) { return parse_text(v, ref); }};
}

// Builds the list anew on each call. The names here are the ones that set, print and dump accept,
// so a new state field becomes reachable by adding a line.
std::vector<Field> fields() {
    GameState& g = state();
    std::vector<Field> f = {
        number_field("nivel", g.nivel),
        number_field("nivel_maximo", g.nivel_maximo),
        number_field("Albun", g.Albun),
        number_field("Albun_Maximo", g.Albun_Maximo),
        text_field("Albun_Name", g.Albun_Name),
        text_field("name_song", g.name_song),
        number_field("menu_song", g.menu_song),
        text_field("dificultad", g.dificultad),
        number_field("gamemodes", g.gamemodes),
        number_field("calibration", g.calibration),
        number_field("delta_factor", g.delta_factor),
        number_field("puntaje", g.puntaje),
        number_field("vida", g.vida),
        number_field("progree", g.progree),
        number_field("negrito", g.negrito),
        number_field("volumen", g.volumen),
        number_field("hack", g.hack),
        number_field("creador", g.creador),
        number_field("colorxd", g.colorxd),
    };
    for (auto* t : {&g.pianorecord1, &g.pianorecord2, &g.pianorecord3}) {
        const std::string base =
            t == &g.pianorecord1 ? "pianorecord1" : t == &g.pianorecord2 ? "pianorecord2" : "pianorecord3";
        // Each score table appears twice: whole under its own name, which can be read but not set,
        // and slot by slot below, as in pianorecord2[7], where setting works.
        f.push_back({base,
                     [t] {
                         std::string s = "[";
                         for (std::size_t i = 0; i < t->size(); ++i)
                             s += (i ? "," : "") + json_number((*t)[i]);
                         return s + "]";
                     },
                     [](const std::string&) { return false; }});
        for (std::size_t i = 0; i < t->size(); ++i)
            f.push_back(number_field(base + "[" + std::to_string(i) + "]", (*t)[i]));
    }
    return f;
}

}  // namespace

// False means either that the name is unknown or that the value was refused.
bool set_field(const std::string& name, const std::string& json_value) {
    for (auto& f : fields())
        if (f.name == name) return f.set(json_value);
    return false;
}

// The output is left untouched when no field has the name.
bool get_field(const std::string& name, std::string& out) {
    for (auto& f : fields())
        if (f.name == name) {
            out = f.get();
            return true;
        }
    return false;
}

std::string dump_fields() {
    std::string s = "{";
    bool first = true;
    for (auto& f : fields()) {
        // Single slots are skipped because the whole table is already in the dump under its plain
        // name.
        if (f.name.find('[') != std::string::npos) continue;
        s += (first ? "" : ",") + json_quote(f.name) + ":" + f.get();
        first = false;
    }
    return s + "}";
}

// These values are computed when asked for, since the fader belongs to the current screen and may
// be absent, in which case both read 0.
void core_probes(Probes& p) {
    p["fader"] = [] { return json_number(fader_alpha()); };
    p["fader_dark"] = [] {
        const obj_negro* f = rt::game().first<obj_negro>();
        return json_number(f ? f->dark : 0);
    };
}

}  // namespace zv
