/*
 * Plays a text script against a game: each line is split into words, then either acted on at once
 * or queued with the game time at which it falls due. On the virtual clock the runner steps the
 * game itself, feeding it queued input before a step and releasing tapped keys and clicks after
 * it. On the wall clock the real loop does the stepping, and input leaves as platform events from
 * a callback before each pump. Malformed script text is thrown up to the reading loop and ends in
 * status 2, while a failed expectation comes back as false and ends in status 1.
 */
#include "script.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "charts/charts.h"
#include "core/catalogue.h"
#include "core/probes.h"
#include "runtime/checked.h"
#include "runtime/game.h"

namespace zvsim {

namespace {

// Carries no line number, since run adds the one it has reached. It has no standard base class, so
// a handler for std::exception would not catch it.
struct ScriptError {
    std::string message;
};

// Splits a line into words; "quoted text" stays one word, quotes kept.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Trailing blanks are skipped by now, so a line of spaces gives no words and run passes
        // over it.
        if (i >= line.size()) break;
        // A # opens a comment only where a word would begin: a#b stays one word.
        if (line[i] == '#') break;
        std::string w;
        // The quotes stay on so that an expected text can match value(), which gives texts in JSON
        // form.
        if (line[i] == '"') {
            w += line[i++];
            while (i < line.size() && line[i] != '"') {
                // A backslash takes the next character with it, so \" does not end the word. The
                // escape itself is kept, not decoded.
                if (line[i] == '\\' && i + 1 < line.size()) w += line[i++];
                w += line[i++];
            }
            if (i >= line.size()) throw ScriptError{"unterminated text"};
            w += line[i++];
        } else {
            // Inside a bare word a quote is an ordinary character: ab"c d" gives the two words
            // ab"c and d".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

// Takes off one outer pair of quotes and leaves escapes as they are. The size test keeps a lone
// quote from counting as both ends.
std::string unquote(const std::string& w) {
    if (w.size() >= 2 && w.front() == '"' && w.back() == '"') return w.substr(1, w.size() - 2);
    return w;
}

// The whole word must be used up: 12px stops at p and an empty word moves end nowhere, so both
// throw. 1e999 reads as infinity and is refused as well.
double number(const std::string& w) {
    char* end = nullptr;
    const double d = std::strtod(w.c_str(), &end);
    if (end == w.c_str() || *end || !std::isfinite(d)) throw ScriptError{"not a number: " + w};
    return d;
}

// A count, code or index: a whole number that fits T, at least `least`.
template <class T>
T whole(const std::string& w, T least = std::numeric_limits<T>::lowest()) {
    // The text passes through double, so integers beyond 2 to the 53rd may already be rounded when
    // the range is checked.
    const auto v = rt::checked_integer<T>(number(w));
    if (!v || *v < least) throw ScriptError{"not a whole number in range: " + w};
    return *v;
}

// Tries the names, which are case-sensitive, then code:N, then a single letter or digit. Letters
// are raised to upper case, so a and A give the same code, and code:13 gives 13.
int key_code(const std::string& k) {
    static const std::pair<const char*, int> named[] = {
        {"Enter", rt::key::Enter},   {"Escape", rt::key::Escape}, {"Backspace", rt::key::Backspace},
        {"Space", rt::key::Space},   {"Alt", rt::key::Alt},
    };
    for (auto& [n, c] : named)
        if (k == n) return c;
    if (k.rfind("code:", 0) == 0) return whole<int>(k.substr(5));
    // The cast matters because isalnum and toupper are undefined for negative char values.
    if (k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0])))
        return std::toupper(static_cast<unsigned char>(k[0]));
    throw ScriptError{"unknown key: " + k};
}

// When both sides read fully as numbers they may differ by just under 1e-6, so 1 matches 1.0.
// Otherwise the texts must be identical; a quoted "1" is text and does not match 1.
bool json_equal(const std::string& a, const std::string& b) {
    char* ea = nullptr;
    char* eb = nullptr;
    const double da = std::strtod(a.c_str(), &ea);
    const double db = std::strtod(b.c_str(), &eb);
    if (ea != a.c_str() && !*ea && eb != b.c_str() && !*eb) return std::fabs(da - db) < 1e-6;
    return a == b;
}

// Holds references to the platform, game and streams, so these must outlive it. A null shots turns
// the screenshot command into an error, and a null real selects the virtual clock.
class Runner {
public:
    Runner(rt::HeadlessPlatform& p, rt::Renderer* shots, std::ostream& out, std::ostream& err,
           RealTime* real)
        : p_(p), g_(*p.game), shots_(shots), out_(out), err_(err), real_(real) {
        // These fill the table that value() falls back on for names that are neither game fields
        // nor built in.
        zv::core_probes(probes_);
        zv::level_probes(probes_);
        zv::screens_probes(probes_);
        zv::recorder_probes(probes_);
    }

    int run(std::istream& in) {
        std::string line;
        int lineno = 0;
        try {
            // The game starts before the first line is read, so a script's opening command already
            // finds a screen.
            g_.start();
            while (std::getline(in, line)) {
                ++lineno;
                const auto w = words(line);
                if (w.empty()) continue;
                // The first failed expect or run-until ends the script; later lines are not run.
                if (!command(w)) return 1;
            }
            // getline stops the same way at the end and on a read error; bad() tells the two
            // apart.
            if (in.bad()) throw ScriptError{"cannot read the script"};
        } catch (const ScriptError& e) {
            err_ << "script error at line " << lineno << ": " << e.message << "\n";
            return 2;
        }
        return 0;
    }

private:
    struct Timed {
        double at;  // game time
        std::vector<std::string> command;
    };

    // A name added here also needs its own branch in input_event, whose last branch treats what is
    // left as finger-up.
    static bool is_input(const std::string& c) {
        return c == "key" || c == "key-down" || c == "key-up" || c == "click" ||
               c == "pointer-down" || c == "pointer-up" || c == "pointer-move" ||
               c == "finger-down" || c == "finger-up";
    }

    // Game time when the current screen began.
    double screen_start() const { return g_.time() - g_.step_count() / g_.rate(); }

    // Keeps timed_ sorted by time, so the delivery loops need to look only at the front. Passing
    // over equal times puts a newcomer behind them, which keeps script order for simultaneous
    // input.
    void add_timed(double at, std::vector<std::string> command) {
        auto it = timed_.begin();
        while (it != timed_.end() && it->at <= at) ++it;
        timed_.insert(it, {at, std::move(command)});
    }

    // Headless: the commands due within the coming step, into the game's input.
    void deliver_timed(double step_end) {
        // The small slack absorbs rounding in summed step times, so input meant for exactly the
        // step's end is not put off to the next step.
        while (!timed_.empty() && timed_.front().at <= step_end + 1e-9) {
            // Copied and taken off the queue first, since command receives only a reference to the
            // words.
            const Timed t = timed_.front();
            timed_.erase(timed_.begin());
            command(t.command);
        }
    }

    // Real time: the commands due by `now` go out as the platform's events. A
    // key or a click comes back up one step after it went down, as headless.
    void push_timed(double now) {
        // due_time_of turns game time into the pump's clock, the one that now is on.
        while (!timed_.empty() && real_->due_time_of(timed_.front().at) <= now) {
            Timed t = timed_.front();
            timed_.erase(timed_.begin());
            std::string& c = t.command[0];
            if (c == "key" || c == "click") {
                // The release name is chosen first, because c refers to the word that the next
                // line overwrites.
                const std::string up = c == "key" ? "key-up" : "pointer-up";
                c = c == "key" ? "key-down" : "pointer-down";
                std::vector<std::string> release = t.command;
                release[0] = up;
                // At 60 steps a second a key at 2.0 comes up at about 2.0167. The release joins
                // the queue being drained, so after a late pump both halves can go out in one
                // pass, still in order.
                add_timed(t.at + 1.0 / g_.rate(), std::move(release));
            }
            // Stamped with the time it was due, not with now, so a late pump does not shift the
            // input's recorded time.
            real_->push(input_event(t.command), real_->due_time_of(t.at));
        }
    }

    // Throws, at the script's line, for an input command that could not be sent.
    static void check_input(std::vector<std::string> w) {
        // key and click have no event kind of their own; their down halves take the same arguments
        // and check them equally well. The words were passed by value, so the caller's stay as
        // written.
        if (w[0] == "key") w[0] = "key-down";
        if (w[0] == "click") w[0] = "pointer-down";
        (void)input_event(w);
    }

    static InputEvent input_event(const std::vector<std::string>& w) {
        using K = InputEvent::Kind;
        const std::string& c = w[0];
        auto need = [&](std::size_t n) {
            // n leaves out the command word itself, hence the one added.
            if (w.size() < n + 1) throw ScriptError{c + " needs " + std::to_string(n) + " argument(s)"};
        };
        InputEvent e;
        if (c == "key-down" || c == "key-up") {
            need(1);
            e.kind = c == "key-down" ? K::KeyDown : K::KeyUp;
            e.code = key_code(w[1]);
        } else if (c == "pointer-down" || c == "pointer-up" || c == "pointer-move") {
            need(2);
            e.kind = c == "pointer-down" ? K::PointerDown
                     : c == "pointer-up" ? K::PointerUp
                                         : K::PointerMove;
            e.x = number(w[1]), e.y = number(w[2]);
            e.secondary = w.size() > 3 && w[3] == "secondary";
        } else if (c == "finger-down") {
            need(3);
            e.kind = K::FingerDown;
            e.finger = whole<long>(w[1]);
            e.x = number(w[2]), e.y = number(w[3]);
        } else {
            need(1);
            e.kind = K::FingerUp;
            e.finger = whole<long>(w[1]);
        }
        return e;
    }

    // Runs real steps until `done` says so; false when the game can go no further.
    bool run_real(const std::function<bool()>& done) {
        return real_->run(done, [this](double now) { push_timed(now); });
    }

    void steps(long n) {
        if (real_) {
            long i = 0;
            // The stop test runs only after a step, so a count of zero must not enter the loop at
            // all. The comma counts the finished step before the limit is tested.
            if (n > 0 && !g_.ended()) run_real([&] { return ++total_steps_, ++i >= n; });
            return;
        }
        for (long i = 0; i < n && !g_.ended(); ++i) {
            // Input due by the end of the coming step goes in before that step. The rate is asked
            // anew on each pass, in case a step has changed it.
            deliver_timed(g_.time() + (dt_ > 0 ? dt_ : 1.0 / g_.rate()));
            g_.step(dt_ > 0 ? dt_ : 1.0 / g_.rate());
            ++total_steps_;
            // Released after the step, so that a key or click is down while exactly one step runs.
            for (int k : pending_key_up_) g_.input().key_up(k);
            pending_key_up_.clear();
            for (auto& [b, x, y] : pending_pointer_up_) g_.input().pointer_up(b, x, y);
            pending_pointer_up_.clear();
        }
    }

    // Answers in JSON text. Game fields are tried first and so hide a built-in name or probe
    // spelled the same; a name found nowhere throws.
    std::string value(const std::string& name) {
        std::string v;
        if (zv::get_field(name, v)) return v;
        if (name == "screen") return zv::json_quote(g_.screen_name());
        // Counts over the whole script, unlike screen_step, which counts from the start of the
        // current screen.
        if (name == "step") return std::to_string(total_steps_);
        if (name == "screen_step") return std::to_string(g_.step_count());
        if (name == "time") return zv::json_number(g_.time());
        if (name == "gain") return zv::json_number(g_.audio().master_gain());
        if (name == "playing") {
            std::string s = "[";
            for (const auto& n : g_.audio().playing_names()) s += (s.size() > 1 ? "," : "") + zv::json_quote(n);
            return s + "]";
        }
        if (name == "texts") {
            std::string s = "[";
            for (const auto& c : p_.renderer.last_frame(rt::DrawCall::Kind::Text)) {
                if (s.size() > 1) s += ",";
                s += "{\"text\":" + zv::json_quote(c.text) + ",\"x\":" + zv::json_number(c.x) +
                     ",\"y\":" + zv::json_number(c.y) + ",\"xscale\":" + zv::json_number(c.xscale) +
                     ",\"yscale\":" + zv::json_number(c.yscale) +
                     ",\"alpha\":" + zv::json_number(c.alpha) + "}";
            }
            return s + "]";
        }
        if (name == "adverts") {
            const auto& s = p_.services;
            return "{\"init\":" + std::to_string(s.ad_inits) + ",\"load\":" +
                   std::to_string(s.ad_loads) + ",\"show\":" + std::to_string(s.ad_shows) + "}";
        }
        if (name == "links") {
            std::string s = "[";
            for (const auto& l : p_.services.links) s += (s.size() > 1 ? "," : "") + zv::json_quote(l);
            return s + "]";
        }
        if (name.rfind("count:", 0) == 0)
            return std::to_string(g_.count_active(rt::type_by_name(name.substr(6))));
        if (name.rfind("ini:", 0) == 0) {
            // ini:FILE:SECTION:KEY, read through the game's own store.
            const auto a = name.find(':', 4);
            // A missing first colon passes npos on to b, so one test covers both. In
            // ini:save.ini:main:level, a is 12 and b is 17, giving save.ini, main and level.
            const auto b = a == std::string::npos ? a : name.find(':', a + 1);
            if (b == std::string::npos) throw ScriptError{"use ini:FILE:SECTION:KEY"};
            // A separate reader on the same directory, so the open and close here act on it and
            // not on p_.ini.
            rt::IniStore reader(p_.ini.dir());
            reader.open(name.substr(4, a - 4));
            const std::string raw = reader.read_string(name.substr(a + 1, b - a - 1), name.substr(b + 1), "");
            reader.close();
            char* end = nullptr;
            const double d = std::strtod(raw.c_str(), &end);
            // Numeric text is given as a number so that expect can apply its tolerance. A missing
            // key and an empty value both come out as null.
            if (!raw.empty() && end != raw.c_str() && !*end) return zv::json_number(d);
            return raw.empty() ? "null" : zv::json_quote(raw);
        }
        if (auto it = probes_.find(name); it != probes_.end()) return it->second();
        throw ScriptError{"unknown name: " + name};
    }

    // False means a failed expect or run-until; a malformed command throws instead. On the virtual
    // clock deliver_timed comes through here too, with input commands alone.
    bool command(const std::vector<std::string>& w) {
        const std::string& c = w[0];
        auto need = [&](std::size_t n) {
            if (w.size() < n + 1) throw ScriptError{c + " needs " + std::to_string(n) + " argument(s)"};
        };
        if (real_ && is_input(c)) {
            // Through the platform's events, at the next pump.
            check_input(w);
            add_timed(g_.time(), w);
            return true;
        }
        if (c == "at") {
            need(2);
            const std::vector<std::string> input(w.begin() + 2, w.end());
            if (!is_input(input[0])) throw ScriptError{"at takes an input command, not " + input[0]};
            check_input(input);
            // With a screen begun at 10, at 1.5 falls due at 11.5. The sum is fixed here, so a
            // later change of screen does not move it.
            add_timed(screen_start() + number(w[1]), input);
        } else if (c == "goto") {
            need(1);
            try {
                g_.start_at(w[1]);
            } catch (const std::logic_error&) {
                // Rethrown as a ScriptError because run catches nothing else.
                throw ScriptError{"no screen " + w[1]};
            }
        } else if (c == "set") {
            need(2);
            if (!zv::set_field(w[1], w[2])) throw ScriptError{"cannot set " + w[1] + " to " + w[2]};
            // As the menus' arrows do every step: a level or album brings its titles and music.
            if (w[1] == "nivel" || w[1] == "Albun") {
                zv::Albunes();
                zv::Canciones();
            }
        } else if (c == "step") {
            steps(w.size() > 1 ? whole<long>(w[1], 0) : 1);
        } else if (c == "dt") {
            need(1);
            if (real_) throw ScriptError{"dt has no place on the wall clock"};
            // Zero stands for auto: steps then uses one over the game's rate.
            dt_ = w[1] == "auto" ? 0 : number(w[1]);
        } else if (c == "run-until") {
            if (w.size() != 5 || w[1] != "screen" || w[3] != "max")
                throw ScriptError{"use run-until screen NAME max N"};
            const long max = whole<long>(w[4], 0);
            long n = 0;
            // n carries on into the loop below: if the limit ran out here, the test there fails at
            // once and reports it. The name is compared first because the real loop stops only
            // after a step.
            if (real_ && g_.screen_name() != w[2] && !g_.ended())
                run_real([&] { return ++total_steps_, g_.screen_name() == w[2] || ++n >= max; });
            while (g_.screen_name() != w[2]) {
                // Tested before stepping, so max 0 passes only when the screen is already the
                // current one.
                if (n++ >= max || g_.ended()) {
                    err_ << "run-until: screen " << w[2] << " not reached within " << max
                         << " steps (on " << g_.screen_name() << ")\n";
                    return false;
                }
                steps(1);
            }
        } else if (c == "key-down") {
            need(1);
            g_.input().key_down(key_code(w[1]));
        } else if (c == "key-up") {
            need(1);
            g_.input().key_up(key_code(w[1]));
        } else if (c == "key") {
            need(1);
            g_.input().key_down(key_code(w[1]));
            // Comes up after the next step, and stays down if the script never steps again.
            pending_key_up_.push_back(key_code(w[1]));
        } else if (c == "pointer-down" || c == "pointer-up" || c == "click") {
            need(2);
            const auto b = w.size() > 3 && w[3] == "secondary" ? rt::PointerButton::Secondary
                                                               : rt::PointerButton::Primary;
            const double x = number(w[1]), y = number(w[2]);
            if (c == "pointer-up") {
                g_.input().pointer_up(b, x, y);
            } else {
                g_.input().pointer_down(b, x, y);
                if (c == "click") pending_pointer_up_.push_back({b, x, y});
            }
        } else if (c == "pointer-move") {
            need(2);
            g_.input().pointer_move(number(w[1]), number(w[2]));
        } else if (c == "finger-down") {
            need(3);
            g_.input().finger_down(whole<long>(w[1]), number(w[2]), number(w[3]));
        } else if (c == "finger-up") {
            need(1);
            g_.input().finger_up(whole<long>(w[1]));
        } else if (c == "os-pause") {
            need(1);
            p_.services.set_os_paused(w[1] == "on");
        } else if (c == "os") {
            need(1);
            p_.services.set_os(w[1] == "android"   ? rt::OsKind::Android
                               : w[1] == "windows" ? rt::OsKind::Windows
                                                   : rt::OsKind::Linux);
        } else if (c == "dialog-reply" || c == "dialog-cancel") {
            if (p_.services.dialogs.empty()) throw ScriptError{"no dialog is open"};
            // The last dialog is the one answered, and it is not taken off the list here.
            const int id = p_.services.dialogs.back().id;
            if (c == "dialog-reply") {
                need(1);
                g_.post_dialog_reply(id, true, unquote(w[1]));
            } else {
                g_.post_dialog_reply(id, false, "");
            }
        } else if (c == "print") {
            // The line is built whole before it is written, so an unknown name throws without
            // leaving half a line.
            std::string s = "{";
            for (std::size_t i = 1; i < w.size(); ++i)
                s += (i > 1 ? "," : "") + zv::json_quote(w[i]) + ":" + value(w[i]);
            out_ << s << "}\n";
        } else if (c == "dump") {
            out_ << zv::dump_fields() << "\n";
        } else if (c == "expect") {
            need(2);
            const std::string got = value(w[1]);
            if (!json_equal(got, w[2])) {
                err_ << "expect " << w[1] << ": wanted " << w[2] << ", got " << got << "\n";
                return false;
            }
        } else if (c == "chart") {
            need(1);
            zv::Chart chart;
            const auto fn = zv::chart_function_for_level(whole<int>(w[1]));
            if (!fn) throw ScriptError{"no chart for level " + w[1]};
            fn(chart);
            std::string a = "[", n = "[";
            // Indices start at 1, and the length of Alarm_ decides how far Nota_ is read too.
            for (std::size_t i = 1; i <= chart.Alarm_.last_index(); ++i) {
                a += (i > 1 ? "," : "") + zv::json_quote(chart.Alarm_.get(i));
                n += (i > 1 ? "," : "") + zv::json_quote(chart.Nota_.get(i));
            }
            out_ << "{\"Alarm_\":" << a << "],\"Nota_\":" << n << "]}\n";
        } else if (c == "screenshot") {
            need(1);
            if (!shots_) throw ScriptError{"screenshot needs --sdl"};
            if (!shots_->screenshot(unquote(w[1]))) throw ScriptError{"screenshot failed"};
        } else {
            throw ScriptError{"unknown command: " + c};
        }
        return true;
    }

    rt::HeadlessPlatform& p_;
    // Taken from the platform at construction, so the platform must already have its game.
    rt::Game& g_;
    rt::Renderer* shots_;
    std::ostream& out_;
    std::ostream& err_;
    zv::Probes probes_;
    RealTime* real_;
    std::vector<Timed> timed_;
    double dt_ = 0;
    long total_steps_ = 0;
    std::vector<int> pending_key_up_;
    std::vector<std::tuple<rt::PointerButton, double, double>> pending_pointer_up_;
};

}  // namespace

// The runner lives for this one call; timed input still queued when the script ends is dropped
// with it.
int run_script(std::istream& script, rt::HeadlessPlatform& platform, rt::Renderer* screenshots,
               std::ostream& out, std::ostream& err, RealTime* real) {
    Runner r(platform, screenshots, out, err, real);
    return r.run(script);
}

}  // namespace zvsim
