// Synthesises the game's music and sounds as Ogg Vorbis.
//   musicgen track NAME OUT.ogg    one sound
//   musicgen manifest OUT          sounds.manifest with every sound's exact length
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tracks.h"
#include "vorbis_writer.h"

// Each mode asks for an exact argument count, so a missing or extra argument falls through to the
// usage text and exit code 2. A sound that can't be rendered or written gives 1.
int main(int argc, char** argv) {
    using namespace musicgen;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "track" && argc == 4) {
        Buffer buf;
        if (!render_track(argv[2], buf)) {
            std::cerr << "musicgen: unknown sound " << argv[2] << "\n";
            return 1;
        }
        std::string error;
        if (!write_ogg(argv[3], buf, 0.3f, error)) {
            std::cerr << "musicgen: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (mode == "manifest" && argc == 3) {
        std::ofstream out(argv[2]);
        out << "# sound NAME FILE DURATION_SECONDS KIND\n";
        // Lengths are computed from the charts and constants without rendering any audio. They are
        // multiples of 32 samples, so three decimals lose nothing: 22400 samples / 32000 = 0.700.
        for (const TrackInfo& t : all_tracks()) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.3f",
                          static_cast<double>(track_samples(t.name)) / kRate);
            out << "sound " << t.name << " " << t.name << ".ogg " << seconds << " "
                << (t.kind == Kind::Music ? "music" : "effect") << "\n";
        }
        // Stream errors stick, so this one check after the loop also catches a file that could not
        // be opened.
        if (!out) {
            std::cerr << "musicgen: cannot write " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (mode == "keys" && argc == 2) {
        std::cout << key_report();
        return 0;
    }
    // Prints one bare name per line, each of which the track mode accepts as NAME.
    if (mode == "list" && argc == 2) {
        for (const TrackInfo& t : all_tracks()) std::cout << t.name << "\n";
        return 0;
    }
    std::cerr << "usage: musicgen track NAME OUT.ogg | musicgen manifest OUT | musicgen list\n";
    return 2;
}
