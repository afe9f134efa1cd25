#pragma once
// INI store: one file open at a time, read and written by section and key.
// close() writes the file atomically (temporary file renamed over it), so a
// crash mid-write leaves the previous contents.
#include <string>
#include <vector>

namespace rt {

class IniStore {
public:
    explicit IniStore(std::string dir = ".") : dir_(std::move(dir)) {}
    void set_dir(std::string dir) { dir_ = std::move(dir); }
    const std::string& dir() const { return dir_; }

    // Opens a file by its bare name inside the save folder. A missing or
    // unreadable file opens empty; names with path separators are refused.
    void open(const std::string& name);
    std::string read_string(const std::string& section, const std::string& key,
                            const std::string& def) const;
    double read_real(const std::string& section, const std::string& key, double def) const;
    void write_string(const std::string& section, const std::string& key,
                      const std::string& value);
    void write_real(const std::string& section, const std::string& key, double value);
    // Writes back when something changed; returns false when the write failed.
    bool close();
    bool is_open() const { return open_; }

    // Parsing, exposed for tests: whatever can be read is read.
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
    bool open_ = false, dirty_ = false, valid_name_ = false;
};

}  // namespace rt
