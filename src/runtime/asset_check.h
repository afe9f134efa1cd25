#pragma once
// Quick checks that an asset file is whole and undamaged, without decoding it
// in full (the music alone is hours of audio): each returns "" when the file
// is sound, else what is wrong with it.
#include <string>

namespace rt {

class AssetStore;
class Renderer;

// Every chunk's checksum, from the signature to IEND; the image is at least
// min_w x min_h.
std::string check_png(const std::string& path, int min_w, int min_h);
// One Vorbis stream: every page's checksum, the end-of-stream page last, and
// a length within a few hundredths of a second of `seconds`.
std::string check_ogg(const std::string& path, double seconds);
// The table directory and every table's checksum.
std::string check_font(const std::string& path);
// Text, not empty (it is compiled once a GL context exists).
std::string check_shader_source(const std::string& path);

// Compiles every listed shader in the renderer (which needs its GL context)
// and leaves the default one set. False with a message naming the file.
bool check_shaders(Renderer& renderer, const AssetStore& assets, std::string& error);

}  // namespace rt
