#pragma once
// INI store: one file open at a time, read and written by section and key.
// close() writes the file atomically (a temporary file of its own, renamed over
// it), so a crash or a second writer mid-write leaves a whole file. A file that
// cannot be read in full is never written over; set_aside() moves it out of
// the way first.
#include <string>
#include <vector>

namespace rt {

class IniStore {
public:
    // An empty folder means there is none: files open empty and are never written.
    explicit IniStore(std::string dir = "") : dir_(std::move(dir)) {}
    void set_dir(std::string dir) { dir_ = std::move(dir); }
    const std::string& dir() const { return dir_; }

    enum class Opened {
        Read,        // the whole file was read
        Missing,     // no such file (or no save folder): opens empty
        Unreadable,  // it cannot be read in full: opens empty and is never written over
    };
    // Opens a file by its bare name inside the save folder. Names with path
    // separators are refused. Text is UTF-8 or, with a byte-order mark, UTF-16.
    Opened open(const std::string& name);
    // Moves the open file aside as "NAME.unreadable-YYYY-MM-DD", so that the
    // store, left empty, may write a fresh one. False when it could not be
    // moved; nothing is then ever written over it.
    bool set_aside();
    bool has_section(const std::string& section) const;
    // Whether the file held anything but blank lines and comments.
    bool held_lines() const { return held_lines_; }
    std::string read_string(const std::string& section, const std::string& key,
                            const std::string& def) const;
    double read_real(const std::string& section, const std::string& key, double def) const;
    void write_string(const std::string& section, const std::string& key,
                      const std::string& value);
    void write_real(const std::string& section, const std::string& key, double value);
    // Writes back when something changed; returns false when the write failed.
    bool close();
    bool is_open() const { return open_; }

    // Parsing, exposed for tests: whatever can be read is read. Keys before
    // any section are kept, and written back first, without a header.
    void parse(const std::string& text);
    std::string serialise() const;

    static std::string format_real(double v);  // six decimals

private:
    struct Entry {
        std::string key, value;
        bool quoted = false;  // texts are written in quotes, numbers bare
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Entry* find(const std::string& section, const std::string& key) const;
    Entry& find_or_add(const std::string& section, const std::string& key);
    void write(const std::string& section, const std::string& key, const std::string& value,
               bool quoted);

    std::string dir_, name_;
    std::vector<Section> sections_;
    bool open_ = false, dirty_ = false, valid_name_ = false, writable_ = false;
    bool held_lines_ = false;
    unsigned temp_serial_ = 0;  // names this store's temporary files, with the process id
};

}  // namespace rt
