/*
 * Reads an asset folder's manifests into one vector per kind of asset, with a map from name to
 * vector index beside each, and answers lookups by name from those. load only tests that the named
 * files exist; verify, which needs a loaded store, opens them through the check functions and
 * holds them against the sizes and durations the manifests gave. Both stop at the first problem
 * and describe it in error. Lookups hand out pointers into the vectors, so none may be kept across
 * another load, which can move the elements.
 */
#include "runtime/assets.h"

#include "runtime/asset_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt {

namespace fs = std::filesystem;

// Puts the plain frame number, without padding, in place of the first %d: "run_%d.png" with frame
// 3 gives "run_3.png". A path without %d comes back unchanged for every frame.
std::string Sprite::frame_file(int frame) const {
    auto pos = file.find("%d");
    if (pos == std::string::npos) return file;
    return file.substr(0, pos) + std::to_string(frame) + file.substr(pos + 2);
}

namespace {

bool file_present(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

bool AssetStore::load(const std::string& dir, std::string& error) {
    dir_ = dir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "asset folder not found: " + dir;
        return false;
    }
    std::vector<fs::path> manifests;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".manifest") manifests.push_back(e.path());
    // Directory iteration has no defined order. Sorting fixes the ids, which font is listed first,
    // and which of two assets sharing a name wins.
    std::sort(manifests.begin(), manifests.end());
    // Without one of these the game would start without sprites, text, sound or its shader.
    for (const char* needed :
         {"sprites.manifest", "font.manifest", "sounds.manifest", "shader.manifest"})
        if (!file_present((fs::path(dir) / needed).string())) {
            error = "missing asset manifest: " + (fs::path(dir) / needed).string();
            return false;
        }
    for (const auto& m : manifests) {
        std::ifstream in(m);
        std::string line;
        int lineno = 0;
        while (std::getline(in, line)) {
            ++lineno;
            // A # starts a comment anywhere in a line, so no name or path can hold one. Lines left
            // without a word are skipped but still counted, which keeps the line number in
            // messages right.
            if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
            std::istringstream ls(line);
            std::string kind, name, file;
            if (!(ls >> kind)) continue;
            auto bad = [&] {
                error = m.string() + ":" + std::to_string(lineno) + ": malformed line";
                return false;
            };
            if (!(ls >> name >> file)) return bad();
            const std::string path = (fs::path(dir) / file).string();
            if (kind == "sprite") {
                Sprite s;
                s.name = name;
                s.file = path;
                if (!(ls >> s.width >> s.height >> s.xorig >> s.yorig >> s.frames)) return bad();
                // With zero frames and a %d path the loop below would test no file at all, and the
                // sprite would be accepted.
                if (s.frames < 1 || s.width < 1 || s.height < 1) return bad();
                // Without %d there is one file to test, whatever the frame count; with it, 4
                // frames need the files numbered 0 to 3.
                for (int f = 0; f < (path.find("%d") == std::string::npos ? 1 : s.frames); ++f)
                    if (!file_present(s.frame_file(f))) {
                        error = "missing asset file: " + s.frame_file(f);
                        return false;
                    }
                // Taken before push_back, the size is the position the sprite is about to get, so
                // sprites_[id] is this sprite. A repeated name points the index at the newer
                // entry, while the older one stays in the vector.
                s.id = static_cast<int>(sprites_.size());
                sprite_index_[name] = s.id;
                sprites_.push_back(s);
            } else if (kind == "sound") {
                SoundAsset s;
                s.name = name;
                s.file = path;
                std::string k;
                if (!(ls >> s.duration >> k)) return bad();
                // Any word other than "music" makes the sound an effect, but a line without the
                // word is malformed.
                s.music = k == "music";
                if (!file_present(path)) {
                    error = "missing asset file: " + path;
                    return false;
                }
                s.id = static_cast<int>(sounds_.size());
                sound_index_[name] = s.id;
                sounds_.push_back(s);
            } else if (kind == "font") {
                FontAsset f;
                f.name = name;
                f.file = path;
                if (!(ls >> f.point_size)) return bad();
                if (!file_present(path)) {
                    error = "missing asset file: " + path;
                    return false;
                }
                font_index_[name] = static_cast<int>(fonts_.size());
                fonts_.push_back(f);
            } else if (kind == "shader") {
                if (!file_present(path)) {
                    error = "missing asset file: " + path;
                    return false;
                }
                shader_index_[name] = static_cast<int>(shaders_.size());
                shaders_.push_back({name, path});
            } else {
                return bad();
            }
        }
    }
    return true;
}

bool AssetStore::verify(std::string& error) const {
    // True means damaged, the opposite sense of the helper in load: an empty reason from a check
    // is a pass.
    auto bad = [&](const std::string& file, const std::string& why) {
        if (why.empty()) return false;
        error = "damaged asset file: " + file + " " + why;
        return true;
    };
    for (const auto& s : sprites_) {
        const bool per_frame = s.file.find("%d") != std::string::npos;
        for (int f = 0; f < (per_frame ? s.frames : 1); ++f)
            if (bad(s.frame_file(f), check_png(s.frame_file(f), s.width, s.height))) return false;
    }
    for (const auto& s : sounds_)
        if (bad(s.file, check_ogg(s.file, s.duration))) return false;
    for (const auto& f : fonts_)
        if (bad(f.file, check_font(f.file))) return false;
    for (const auto& s : shaders_)
        if (bad(s.file, check_shader_source(s.file))) return false;
    return true;
}

template <class V>
static const typename V::value_type* lookup(const std::map<std::string, int, std::less<>>& index,
                                            const V& v, std::string_view name) {
    // The map's std::less<> compares a string_view with the stored strings directly, so no
    // temporary std::string is built. A stored index is in range because load adds the map entry
    // and the vector element together.
    auto it = index.find(name);
    return it == index.end() ? nullptr : &v[it->second];
}

const Sprite* AssetStore::sprite(std::string_view n) const {
    return lookup(sprite_index_, sprites_, n);
}
const SoundAsset* AssetStore::sound(std::string_view n) const {
    return lookup(sound_index_, sounds_, n);
}
const FontAsset* AssetStore::font(std::string_view n) const {
    return lookup(font_index_, fonts_, n);
}
const ShaderAsset* AssetStore::shader(std::string_view n) const {
    return lookup(shader_index_, shaders_, n);
}

}  // namespace rt
