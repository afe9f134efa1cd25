#include "runtime/ini.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rt {

namespace {

// A settings file never needs more; anything past this is ignored.
constexpr std::size_t kMaxFileBytes = 4 << 20;

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool is_quoted(const std::string& v) {
    return v.size() >= 2 &&
           ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''));
}

std::string unquote(const std::string& v) { return is_quoted(v) ? v.substr(1, v.size() - 2) : v; }

// Values stay on one line so a hand-edit or an odd reply cannot break the file.
std::string one_line(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\n' && c != '\r' && c != '\0') out += c;
    return out;
}

bool safe_name(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

// Writes the whole text and waits until it is on the disk.
bool write_synced(const std::filesystem::path& path, const std::string& text) {
#ifdef _WIN32
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                    std::fflush(f) == 0 && _commit(_fileno(f)) == 0;
    return std::fclose(f) == 0 && ok;
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
#endif
}

}  // namespace

std::string IniStore::format_real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

void IniStore::parse(const std::string& text) {
    sections_.clear();
    std::size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    Section* cur = nullptr;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string::npos) continue;
            const std::string name = trim(line.substr(1, close - 1));
            cur = nullptr;
            for (auto& s : sections_)
                if (s.name == name) cur = &s;
            if (!cur) {
                sections_.push_back({name, {}});
                cur = &sections_.back();
            }
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || !cur) continue;  // garbage, or a key outside any section
        const std::string key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        bool seen = false;
        for (const auto& e : cur->entries) seen = seen || e.key == key;
        if (!seen) {
            const std::string raw = trim(line.substr(eq + 1));
            cur->entries.push_back({key, unquote(raw), is_quoted(raw)});
        }
    }
}

std::string IniStore::serialise() const {
    std::ostringstream out;
    for (const auto& s : sections_) {
        out << '[' << s.name << "]\n";
        for (const auto& e : s.entries) {
            // A bare value that would read back differently keeps quotes.
            const bool quote = e.quoted || e.value != trim(e.value) || is_quoted(e.value);
            out << e.key << '=' << (quote ? "\"" + e.value + "\"" : e.value) << '\n';
        }
        out << '\n';
    }
    return out.str();
}

void IniStore::open(const std::string& name) {
    if (open_) close();
    name_ = name;
    valid_name_ = safe_name(name);
    sections_.clear();
    open_ = true;
    dirty_ = false;
    if (!valid_name_) return;
    std::ifstream in(std::filesystem::path(dir_) / name, std::ios::binary);
    if (!in) return;
    std::string text(kMaxFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    parse(text);
}

const IniStore::Entry* IniStore::find(const std::string& section, const std::string& key) const {
    for (const auto& s : sections_)
        if (s.name == section)
            for (const auto& e : s.entries)
                if (e.key == key) return &e;
    return nullptr;
}

IniStore::Entry& IniStore::find_or_add(const std::string& section, const std::string& key) {
    Section* sec = nullptr;
    for (auto& s : sections_)
        if (s.name == section) sec = &s;
    if (!sec) {
        sections_.push_back({section, {}});
        sec = &sections_.back();
    }
    for (auto& e : sec->entries)
        if (e.key == key) return e;
    sec->entries.push_back({key, ""});
    return sec->entries.back();
}

std::string IniStore::read_string(const std::string& section, const std::string& key,
                                  const std::string& def) const {
    const Entry* e = find(section, key);
    return e ? e->value : def;
}

double IniStore::read_real(const std::string& section, const std::string& key,
                           double def) const {
    const Entry* e = find(section, key);
    if (!e) return def;
    const std::string v = trim(e->value);
    if (v.empty()) return def;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str() || errno == ERANGE || !std::isfinite(d)) return def;
    if (!trim(std::string(end)).empty()) return def;
    return d;
}

void IniStore::write(const std::string& section, const std::string& key,
                     const std::string& value, bool quoted) {
    if (!open_) return;
    Entry& e = find_or_add(one_line(section), one_line(key));
    e.value = one_line(value);
    e.quoted = quoted;
    dirty_ = true;
}

void IniStore::write_string(const std::string& section, const std::string& key,
                            const std::string& value) {
    write(section, key, value, true);
}

void IniStore::write_real(const std::string& section, const std::string& key, double value) {
    write(section, key, format_real(value), false);
}

bool IniStore::close() {
    if (!open_) return true;
    open_ = false;
    if (!dirty_) return true;
    dirty_ = false;
    if (!valid_name_) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const fs::path target = fs::path(dir_) / name_;
    const fs::path tmp = fs::path(dir_) / (name_ + ".tmp");
    if (!write_synced(tmp, serialise())) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace rt
