#pragma once
// A whole Ogg Vorbis file decoded in memory, as the mixer would hear it.
#include <filesystem>
#include <vector>

namespace zvtest {

struct DecodedSound {
    long rate = 0;               // 0: not a Vorbis stream that decodes
    std::vector<float> samples;  // channels averaged
};

DecodedSound decode_ogg(const std::filesystem::path& path);

}  // namespace zvtest
