/*
 * Holds settings in memory as ordered sections of keys and values, loaded from a text file by
 * open() and saved by close(). Reads and writes work on that copy, and close() touches the disk
 * only if a write marked it dirty. open() allows saving only when the file was missing or could be
 * read as text; otherwise set_aside() has to rename it first, so its contents are not overwritten.
 * A save goes to a temporary file beside the target, is flushed to disk and then renamed over it,
 * so a failure part way leaves the old file in place.
 */
#include "runtime/ini.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rt {

namespace {

namespace fs = std::filesystem;

// Far more than any settings file holds; a bigger file is not ours to read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

// Missing is kept apart from Failed because open() lets a missing file be created but does not let
// an unreadable one be replaced.
enum class Read { Ok, Missing, Failed };

// The whole file, or Failed when it is no regular file, too big, or short.
Read read_whole(const fs::path& path, std::string& out) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Tested before ec, since a missing file may set the error code as well.
    if (st.type() == fs::file_type::not_found) return Read::Missing;
    if (ec || st.type() != fs::file_type::regular) return Read::Failed;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Read::Failed;
    // The size of what was opened: a writer renames a new file over the name,
    // never changes the one open here.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, which the first test catches before the cast to unsigned. An
    // empty file passes and yields empty text.
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) return Read::Failed;
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), size);
    return in.gcount() == size ? Read::Ok : Read::Failed;
}

// Encodes one code point in one to four bytes: 0xE9 becomes C3 A9. Surrogates are not checked
// here, as utf16_to_utf8() has already joined or refused them.
void put_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 with its byte-order mark, as some editors save, to UTF-8. False for
// an odd length or a broken surrogate pair.
bool utf16_to_utf8(const std::string& in, bool big_endian, std::string& out) {
    if (in.size() % 2) return false;
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(in[i]), b = static_cast<unsigned char>(in[i + 1]);
        return big_endian ? (a << 8 | b) : (b << 8 | a);
    };
    out.clear();
    // Starts at 2 to step over the byte-order mark.
    for (std::size_t i = 2; i < in.size(); i += 2) {
        unsigned cp = static_cast<unsigned>(unit(i));
        if (cp >= 0xD800 && cp < 0xDC00) {
            if (i + 3 >= in.size()) return false;
            const unsigned lo = static_cast<unsigned>(unit(i + 2));
            if (lo < 0xDC00 || lo >= 0xE000) return false;
            // Joins the pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
            // i += 2 then skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            i += 2;
        } else if (cp >= 0xDC00 && cp < 0xE000) {
            // A low half with no high half before it.
            return false;
        }
        put_utf8(out, cp);
    }
    return true;
}

// The file's bytes as UTF-8 text; false when they are not text.
bool decode_text(const std::string& bytes, std::string& text) {
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
        if (!utf16_to_utf8(bytes, false, text)) return false;
    } else if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
        if (!utf16_to_utf8(bytes, true, text)) return false;
    } else {
        // Taken as it is, without checking that it is valid UTF-8. A UTF-8 byte-order mark stays
        // in and is skipped by parse().
        text = bytes;
    }
    // A zero byte points to binary data or to UTF-16 without its mark, and either would be parsed
    // into nonsense.
    return text.find('\0') == std::string::npos;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// Carriage returns count as blanks, which is how files with Windows line ends work although
// parse() splits at '\n' alone.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool is_quoted(const std::string& v) {
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    return v.size() >= 2 &&
           ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''));
}

std::string unquote(const std::string& v) { return is_quoted(v) ? v.substr(1, v.size() - 2) : v; }

// Values stay on one line so a hand-edit or an odd reply cannot break the file.
std::string one_line(const std::string& s) {
    // Such characters are dropped, not replaced, so a value of two lines becomes one joined line.
    // A zero byte has to go too, because decode_text() would refuse the whole file on the next
    // open.
    std::string out;
    for (char c : s)
        if (c != '\n' && c != '\r' && c != '\0') out += c;
    return out;
}

// Accepts a single path component only, as the name is appended to dir_.
bool safe_name(const std::string& n) {
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos && n.find('\0') == std::string::npos;
}

// Creates a temporary file of this write's own beside `target`: never one
// that exists, so two writers never share one. Returns -1 on failure.
int create_temporary(const fs::path& target, fs::path& tmp, unsigned& counter) {
#ifdef _WIN32
    const int pid = _getpid();
#else
    const int pid = static_cast<int>(::getpid());
#endif
    // The process id separates programs and the counter separates writes within this one. Only a
    // name already taken is worth another try; any other error, such as a folder that cannot be
    // written, ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = target;
        tmp += ".tmp-" + std::to_string(pid) + "-" + std::to_string(counter++);
#ifdef _WIN32
        const int fd = _wopen(tmp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                              _S_IREAD | _S_IWRITE);
#else
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
#endif
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    tmp.clear();  // whatever has that name is not this write's
    return -1;
}

// Writes the whole text to a new temporary file and waits until it is on the disk.
bool write_synced(const fs::path& target, const std::string& text, fs::path& tmp,
                  unsigned& counter) {
    const int fd = create_temporary(target, tmp, counter);
    if (fd < 0) return false;
#ifdef _WIN32
    std::size_t done = 0;
    // A write may take fewer bytes than asked for, so the loop goes on from what is done.
    while (done < text.size()) {
        const int n = _write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
        if (n <= 0) {
            _close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = _commit(fd) == 0;
    // The close comes first in the expression, so the descriptor is released even when the flush
    // failed.
    return _close(fd) == 0 && synced;
#else
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Must succeed before close() renames the file: otherwise a crash could leave the final name
    // on a file whose data never reached the disk. On failure tmp keeps its path so the caller can
    // delete it.
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
#endif
}

}  // namespace

std::string IniStore::format_real(double v) {
    char buf[64];
    // Six decimals are all that is kept: 2.5 is stored as 2.500000, and 0.0000001 as 0.000000.
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// Replaces the contents with what the text holds. Comments and lines that make no sense are
// skipped and not remembered, so they are absent after the next save.
void IniStore::parse(const std::string& text) {
    sections_.clear();
    held_lines_ = false;
    std::size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
    Section* cur = nullptr;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // Set for any line that is neither blank nor a comment, even one that is then skipped, so
        // it can be true while no section was found.
        held_lines_ = true;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string::npos) continue;
            const std::string name = trim(line.substr(1, close - 1));
            cur = nullptr;
            // A header that appears twice continues the first section instead of starting a second
            // one.
            for (auto& s : sections_)
                if (s.name == name) cur = &s;
            if (!cur) {
                sections_.push_back({name, {}});
                // Taken after the push_back, which may move the sections and leave older pointers
                // dangling.
                cur = &sections_.back();
            }
            continue;
        }
        // Splits at the first equals sign, so a=b=c gives the key a and the value b=c.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;  // garbage
        if (!cur) {
            // Keys before any section: unreachable by the game, but kept.
            sections_.insert(sections_.begin(), Section{"", {}});
            cur = &sections_.front();
        }
        const std::string key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        bool seen = false;
        // The first of several equal keys wins: a=1 followed by a=2 reads as 1.
        for (const auto& e : cur->entries) seen = seen || e.key == key;
        if (!seen) {
            const std::string raw = trim(line.substr(eq + 1));
            cur->entries.push_back({key, unquote(raw), is_quoted(raw)});
        }
    }
}

std::string IniStore::serialise() const {
    std::ostringstream out;
    auto entries = [&](const Section& s) {
        for (const auto& e : s.entries) {
            // A bare value that would read back differently keeps quotes.
            const bool quote = e.quoted || e.value != trim(e.value) || is_quoted(e.value);
            // unquote() removes just one pair, so a bare value that itself has quotes, such as
            // "a", is written as ""a"" and comes back unchanged.
            out << e.key << '=' << (quote ? "\"" + e.value + "\"" : e.value) << '\n';
        }
    };
    // The section without a name holds the keys before any header.
    for (const auto& s : sections_)
        if (s.name.empty() && !s.entries.empty()) entries(s), out << '\n';
    // Named sections follow the unnamed one, whose keys would otherwise be read as part of the
    // section above them. A section without keys still gets its header and so survives a save.
    for (const auto& s : sections_) {
        if (s.name.empty()) continue;
        out << '[' << s.name << "]\n";
        entries(s);
        out << '\n';
    }
    return out.str();
}

IniStore::Opened IniStore::open(const std::string& name) {
    // Saves pending writes to the previous file first; the result of that save is not reported.
    if (open_) close();
    name_ = name;
    valid_name_ = safe_name(name);
    sections_.clear();
    held_lines_ = false;
    open_ = true;
    dirty_ = false;
    // Stays false until the file proves missing or readable. With an unusable name or no folder
    // the store still works in memory, but close() cannot save it.
    writable_ = false;
    if (!valid_name_ || dir_.empty()) return Opened::Missing;
    std::string bytes, text;
    switch (read_whole(fs::path(dir_) / name, bytes)) {
        case Read::Missing:
            writable_ = true;
            return Opened::Missing;
        case Read::Ok:
            if (!decode_text(bytes, text)) break;
            parse(text);
            writable_ = true;
            return Opened::Read;
        case Read::Failed:
            break;
    }
    return Opened::Unreadable;
}

// Renames the unreadable file so that a new one can take its name. The contents in memory and any
// unsaved writes are dropped, even when the rename fails.
bool IniStore::set_aside() {
    sections_.clear();
    held_lines_ = false;
    dirty_ = false;
    if (!open_ || !valid_name_ || dir_.empty()) return false;
    const fs::path from = fs::path(dir_) / name_;
    const std::string stem = name_ + ".unreadable-" + today();
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        const fs::path to = fs::path(dir_) / (n == 1 ? stem : stem + "-" + std::to_string(n));
        // The link itself is examined, so a link to nothing also counts as a taken name. The check
        // matters because a rename can replace an existing file. The second try adds -2 to the
        // stem, and the last is -99.
        if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) continue;
        fs::rename(from, to, ec);
        if (ec) break;
        std::fprintf(stderr, "zorvane: %s could not be read; kept as %s\n", from.string().c_str(),
                     to.filename().string().c_str());
        writable_ = true;
        return true;
    }
    std::fprintf(stderr, "zorvane: %s could not be read nor moved aside; it will not be written\n",
                 from.string().c_str());
    writable_ = false;
    return false;
}

bool IniStore::has_section(const std::string& section) const {
    for (const auto& s : sections_)
        if (s.name == section) return true;
    return false;
}

// The pointer leads into the entry list, so it holds only until the next write or parse.
const IniStore::Entry* IniStore::find(const std::string& section, const std::string& key) const {
    for (const auto& s : sections_)
        if (s.name == section)
            for (const auto& e : s.entries)
                if (e.key == key) return &e;
    return nullptr;
}

// As with find(), the reference is good only until something else is added.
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
    // The default stands in for an absent key only; a key with an empty value returns the empty
    // string. read_real() treats both as absent.
    return e ? e->value : def;
}

double IniStore::read_real(const std::string& section, const std::string& key,
                           double def) const {
    const Entry* e = find(section, key);
    if (!e) return def;
    const std::string v = trim(e->value);
    if (v.empty()) return def;
    char* end = nullptr;
    // strtod() sets errno on a range error but does not clear it on success, so an old value would
    // be mistaken for a failure.
    errno = 0;
    const double d = std::strtod(v.c_str(), &end);
    // Refuses text with no number, values out of range, and the words inf and nan, which strtod()
    // accepts.
    if (end == v.c_str() || errno == ERANGE || !std::isfinite(d)) return def;
    // Anything but blanks after the number makes it invalid: 12px gives the default, not 12.
    if (!trim(std::string(end)).empty()) return def;
    return d;
}

void IniStore::write(const std::string& section, const std::string& key,
                     const std::string& value, bool quoted) {
    if (!open_) return;
    // Names are cleaned before the lookup, so the entry found or added is the one that will be
    // read back from the file.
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

// Returns true when there was nothing to save. The store counts as closed and unchanged even if
// saving fails, so a second call does not try again. The values stay readable until the next
// open().
bool IniStore::close() {
    if (!open_) return true;
    open_ = false;
    if (!dirty_) return true;
    dirty_ = false;
    if (!valid_name_ || !writable_) return false;
    std::error_code ec;
    // The error is not looked at, because a folder that could not be made shows up as a failed
    // write just below.
    fs::create_directories(dir_, ec);
    const fs::path target = fs::path(dir_) / name_;
    fs::path tmp;
    if (!write_synced(target, serialise(), tmp, temp_serial_)) {
        // An empty path means no temporary file was created, so there is nothing to delete.
        if (!tmp.empty()) fs::remove(tmp, ec);
        return false;
    }
    // Both names are in the same folder, so this is a plain rename and not a copy between file
    // systems.
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace rt
