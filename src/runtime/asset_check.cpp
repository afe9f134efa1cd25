/*
 * Checks PNG, Ogg Vorbis, font and shader files by loading each one whole and walking its
 * structure, without decoding pixels or sound. Lengths are tested against the file size before the
 * bytes they cover are read, and checksums are then compared. The file checks return an empty
 * string on success, or a phrase such as "is cut short" that reads on from a file name.
 * check_shaders works differently: it builds the shaders on the renderer and stops at the first
 * failure.
 */
#include "runtime/asset_check.h"

#include "runtime/assets.h"
#include "runtime/renderer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace rt {

namespace {

bool read_all(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the cast to size_t below would turn into a huge length.
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<std::size_t>(size), '\0');
    in.read(out.data(), size);
    return in.gcount() == size;
}

// Where char is signed, a byte of FF would widen to FFFFFFFF without this cast and spoil the
// shifts.
std::uint32_t byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
// Big-endian, as PNG and fonts store numbers: 00 00 01 02 gives 258. Neither this nor le32 checks
// bounds, so the caller must know that i + 3 is inside the string.
std::uint32_t be32(const std::string& s, std::size_t i) {
    return byte(s, i) << 24 | byte(s, i + 1) << 16 | byte(s, i + 2) << 8 | byte(s, i + 3);
}
std::uint32_t le32(const std::string& s, std::size_t i) {
    return byte(s, i + 3) << 24 | byte(s, i + 2) << 16 | byte(s, i + 1) << 8 | byte(s, i);
}

// PNG's CRC-32 (reflected 0xEDB88320).
std::uint32_t png_crc(const std::string& s, std::size_t from, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + n; ++i) c = table[(c ^ byte(s, i)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Ogg's CRC-32 (0x04C11DB7, not reflected, no final inversion).
std::uint32_t ogg_crc(const std::string& s, std::size_t from, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k) c = c & 0x80000000u ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0;
    for (std::size_t i = from; i < from + n; ++i) {
        // The checksum field itself counts as zeros.
        const std::uint32_t b = i >= from + 22 && i < from + 26 ? 0 : byte(s, i);
        c = (c << 8) ^ table[((c >> 24) ^ b) & 0xFF];
    }
    return c;
}

}  // namespace

std::string check_png(const std::string& path, int min_w, int min_h) {
    std::string s;
    if (!read_all(path, s)) return "cannot be read";
    if (s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "is not a PNG image";
    std::size_t pos = 8;
    bool first = true;
    // A chunk takes at least 12 bytes: length, type and checksum at 4 each, around its data.
    while (pos + 12 <= s.size()) {
        const std::uint32_t len = be32(s, pos);
        // The loop condition keeps this subtraction from going below zero, and no sum with len is
        // formed that could overflow.
        if (len > s.size() - pos - 12) return "is cut short";
        const std::string type = s.substr(pos + 4, 4);
        // The checksum covers type and data but not the length. For the first chunk, at 8 with 13
        // data bytes, it covers bytes 12 to 28 and is stored at 29.
        if (png_crc(s, pos + 4, len + 4) != be32(s, pos + 8 + len)) return "is damaged (" + type + " checksum)";
        if (first) {
            if (type != "IHDR" || len != 13) return "is not a PNG image";
            const std::uint32_t w = be32(s, pos + 8), h = be32(s, pos + 12);
            // These are lower bounds: a larger image passes.
            if (w < static_cast<std::uint32_t>(min_w) || h < static_cast<std::uint32_t>(min_h))
                return "is smaller than its manifest says";
            first = false;
        }
        pos += 12 + len;
        // Bytes after IEND are not looked at. Running out of chunks before it counts as a cut
        // file.
        if (type == "IEND") return "";
    }
    return "is cut short";
}

std::string check_ogg(const std::string& path, double seconds) {
    std::string s;
    if (!read_all(path, s)) return "cannot be read";
    std::size_t pos = 0;
    std::uint32_t serial = 0, rate = 0;
    std::int64_t granule = -1;
    bool ended = false;
    for (int page = 0; pos < s.size(); ++page) {
        if (ended) return "has data past its end";
        // A bad first page means another kind of file; a bad later one means damage.
        if (s.size() - pos < 27 || s.compare(pos, 4, "OggS") != 0 || byte(s, pos + 4) != 0)
            return page ? "is damaged or cut short" : "is not an Ogg stream";
        const std::uint32_t flags = byte(s, pos + 5);
        const std::size_t segments = byte(s, pos + 26);
        if (s.size() - pos < 27 + segments) return "is cut short";
        std::size_t body = 0;
        // The body length is the sum of the segment table: entries 255, 255 and 40 give 550, and a
        // page of 27 + 3 + 550 = 580 bytes.
        for (std::size_t i = 0; i < segments; ++i) body += byte(s, pos + 27 + i);
        const std::size_t size = 27 + segments + body;
        if (s.size() - pos < size) return "is cut short";
        if (ogg_crc(s, pos, size) != le32(s, pos + 22)) return "is damaged (page checksum)";
        const std::uint32_t page_serial = le32(s, pos + 14);
        if (page == 0) {
            // The first page carries the identification header alone.
            const std::size_t id = pos + 27 + segments;
            if (!(flags & 2) || body < 30 || s.compare(id, 7, "\x01vorbis") != 0)
                return "is not an Ogg Vorbis stream";
            serial = page_serial;
            // The sample rate follows 7 signature bytes, a 4-byte version and the channel count.
            // Zero is refused because the length is divided by it below.
            rate = le32(s, id + 12);
            if (rate == 0) return "is not an Ogg Vorbis stream";
        } else if (page_serial != serial) {
            return "holds more than one stream";
        }
        std::int64_t g = 0;
        for (int i = 7; i >= 0; --i) g = g << 8 | byte(s, pos + 6 + i);
        // -1 marks a page on which no packet ends, so the last real position is kept.
        if (g != -1) granule = g;
        ended = flags & 4;
        pos += size;
    }
    // An empty file also ends here, before the division by a rate that was never read.
    if (!ended) return "is cut short";
    // The last position counts samples: 441000 at a rate of 44100 is 10 s. Up to 0.05 s of
    // difference either way is accepted.
    const double length = static_cast<double>(granule) / rate;
    if (granule < 0 || std::fabs(length - seconds) > 0.05) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "lasts %.3f s where its manifest says %.3f s", length, seconds);
        return buf;
    }
    return "";
}

std::string check_font(const std::string& path) {
    std::string s;
    if (!read_all(path, s)) return "cannot be read";
    if (s.size() < 12) return "is not a font";
    const std::uint32_t version = be32(s, 0);
    if (version != 0x00010000u && version != 0x74727565u /* true */ && version != 0x4F54544Fu /* OTTO */)
        return "is not a font";
    const std::size_t tables = byte(s, 4) << 8 | byte(s, 5);
    // The table directory takes 16 bytes per table after a 12-byte header, so 10 tables need 172
    // bytes.
    if (tables == 0 || s.size() < 12 + 16 * tables) return "is cut short";
    bool head = false, cmap = false;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t rec = 12 + 16 * t;
        const std::string tag = s.substr(rec, 4);
        const std::uint32_t sum = be32(s, rec + 4), offset = be32(s, rec + 8), length = be32(s, rec + 12);
        // The offset is tested first, so the subtraction cannot wrap.
        if (offset > s.size() || length > s.size() - offset) return "is cut short";
        // Tables are summed as big-endian words, zero-padded; head's sum
        // leaves out its own checkSumAdjustment word.
        std::uint32_t total = 0;
        // A table of 10 bytes gives words at 0, 4 and 8, the last made of two bytes and two zeros.
        // The total wraps at 32 bits, as the stored sum does.
        for (std::size_t i = 0; i < length; i += 4) {
            if (tag == "head" && i == 8) continue;
            std::uint32_t word = 0;
            for (std::size_t k = 0; k < 4; ++k)
                word = word << 8 | (i + k < length ? byte(s, offset + i + k) : 0);
            total += word;
        }
        if (total != sum) return "is damaged (" + tag + " checksum)";
        head = head || tag == "head";
        cmap = cmap || tag == "cmap";
    }
    return head && cmap ? "" : "is not a font";
}

std::string check_shader_source(const std::string& path) {
    std::string s;
    if (!read_all(path, s)) return "cannot be read";
    // This tests only that there is text; whether it compiles is left to check_shaders.
    if (s.find_first_not_of(" \t\r\n") == std::string::npos) return "is empty";
    if (s.find('\0') != std::string::npos) return "is not text";
    return "";
}

bool check_shaders(Renderer& renderer, const AssetStore& assets, std::string& error) {
    for (const auto& s : assets.shaders()) {
        const bool built = renderer.shader_set(s);
        // The reset runs after a failed build too, so no shader stays set on either path.
        renderer.shader_reset();
        if (!built) {
            error = "damaged asset file: " + s.file + " does not compile";
            return false;
        }
    }
    return true;
}

}  // namespace rt
