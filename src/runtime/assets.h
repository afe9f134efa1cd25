#pragma once
// Asset manifests: every "*.manifest" file of the asset folder (sprites, font,
// sounds and shader must be there), one asset a line:
//   sprite NAME FILE FRAME_W FRAME_H XORIG YORIG FRAMES   (FILE may hold %d: one file per frame)
//   sound  NAME FILE DURATION_SECONDS music|effect
//   font   NAME FILE POINT_SIZE
//   shader NAME FILE
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Sprite {
    std::string name;
    std::string file;  // absolute path; may contain %d for per-frame files
    int width = 0, height = 0;  // one frame
    int xorig = 0, yorig = 0;
    int frames = 1;
    int id = 0;  // index in the store, for backends' caches
    std::string frame_file(int frame) const;
};

struct SoundAsset {
    std::string name;
    std::string file;
    double duration = 0;  // seconds
    bool music = false;   // streamed rather than loaded whole
    int id = 0;
};

struct FontAsset {
    std::string name;
    std::string file;
    int point_size = 32;
};

struct ShaderAsset {
    std::string name;
    std::string file;
};

class AssetStore {
public:
    // Loads every manifest in dir. Returns false with a message naming the
    // offending file when a manifest or a file it names is missing or malformed.
    bool load(const std::string& dir, std::string& error);
    // Opens every listed file and checks that it is whole and undamaged (see
    // asset_check.h). False with a message naming the first bad file. Shaders
    // are compiled later, by the renderer.
    bool verify(std::string& error) const;

    const Sprite* sprite(std::string_view name) const;
    const SoundAsset* sound(std::string_view name) const;
    const FontAsset* font(std::string_view name) const;
    const ShaderAsset* shader(std::string_view name) const;

    // The font drawing falls back to before any is set: the first listed.
    const FontAsset* default_font() const { return fonts_.empty() ? nullptr : &fonts_.front(); }
    const std::vector<Sprite>& sprites() const { return sprites_; }
    const std::vector<SoundAsset>& sounds() const { return sounds_; }
    const std::vector<ShaderAsset>& shaders() const { return shaders_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::vector<Sprite> sprites_;
    std::vector<SoundAsset> sounds_;
    std::vector<FontAsset> fonts_;
    std::vector<ShaderAsset> shaders_;
    std::map<std::string, int, std::less<>> sprite_index_, sound_index_, font_index_, shader_index_;
};

}  // namespace rt
