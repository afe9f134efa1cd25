/*
 * Composes and renders the game's songs, loops and effects by name. For a level, the chart gives
 * the plan (length, tempo, sections, lead notes), a seeded generator the style, and a shared table
 * the key; compose turns the three into a mastered buffer. The key table is worked out once from
 * the plans of all forty levels and both loops, so a change to one chart can move other tracks'
 * keys. Seeds are fixed, so output repeats as long as the order of random draws is kept.
 */
#include "tracks.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <map>

namespace musicgen {

namespace {

// Indexed by level - 1, so level 1 plays asset 3. No number appears twice, which lets
// level_of_asset search it backwards. Asset 5 is absent because the start-up loop uses that name.
constexpr std::array<int, 40> kAssetOfLevel = {
    3,  16, 27, 12, 8,  0,  1,  31, 15, 22, 19, 36, 41, 20, 43, 23, 32, 26, 42, 14,
    33, 13, 40, 25, 38, 35, 21, 29, 7,  17, 30, 34, 39, 6,  28, 24, 4,  18, 2,  37};

// Lengths end on a whole millisecond (32 samples at 32 kHz), so the manifest's
// three decimals state them exactly.
constexpr std::int64_t kGrain = kRate / 1000;
// Rounds up to a sample first and then to a multiple of kGrain: 33 samples become 64, while 64
// stay 64.
std::int64_t round_up(double seconds) {
    auto n = static_cast<std::int64_t>(std::ceil(seconds * kRate));
    return (n + kGrain - 1) / kGrain * kGrain;
}

// Songs outlast the menu preview's latest start (70 s) by a margin.
constexpr double kShortestSong = 82.0;
constexpr double kTail = 1.5;  // after the closing marker

using Scale = std::array<int, 7>;
// Semitones above the tonic for the seven degrees, in rising order. Key::scale is an index into
// this table, and degree_note and pitch_profile count on seven entries.
constexpr std::array<Scale, 9> kScales = {{
    {0, 2, 3, 5, 7, 8, 10},  // aeolian
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 1, 3, 5, 7, 8, 10},  // phrygian
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 4, 6, 7, 9, 11},  // lydian
    {0, 2, 3, 5, 7, 8, 11},  // harmonic minor
    {0, 2, 3, 5, 7, 9, 11},  // melodic minor
    {0, 2, 4, 5, 7, 8, 11},  // harmonic major
}};
using Progression = std::array<int, 4>;
// Four chords, one per bar, given as scale degrees counted from 0: {0, 5, 2, 6} starts on the
// tonic chord and then takes those built on the sixth, third and seventh degrees.
constexpr std::array<Progression, 14> kProgressions = {{
    {0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 6}, {0, 2, 3, 4}, {5, 3, 0, 4},
    {0, 4, 5, 3}, {3, 4, 0, 0}, {0, 5, 3, 4}, {0, 0, 3, 3}, {0, 1, 0, 6},
    {5, 4, 3, 4}, {0, 3, 0, 4}, {3, 0, 4, 5}, {0, 6, 3, 4},
}};

// Every song and loop keeps its own key: tracks 0..39 are the levels' songs,
// 40 and 41 the start-up and menu loops.
constexpr int kTracks = 42;

struct Key {
    int root = 0;  // pitch class
    int scale = 0;
};

// Pearson correlation of two pitch profiles, from -1 to 1; higher means the tracks lean on the
// same pitch classes. The small constant avoids a division by zero when a profile is flat.
double correlation(const std::array<double, 12>& a, const std::array<double, 12>& b) {
    double ma = 0, mb = 0;
    for (int i = 0; i < 12; ++i) ma += a[i] / 12, mb += b[i] / 12;
    double sab = 0, saa = 0, sbb = 0;
    for (int i = 0; i < 12; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb + 1e-12);
}

// Declared early because the render functions need it, while its definition relies on song_piece
// and loop_piece further down.
const std::array<Key, kTracks>& all_keys();

struct Style {
    int root = 40;  // the bass's key note (MIDI)
    Scale scale{};
    Progression verse{}, chorus{}, bridge{};
    Wave lead = Wave::Saw;
    float lead_bright = 0.6f, lead_decay = 0.25f;
    Wave bass = Wave::Saw;
    int bass_pattern = 0, kick_pattern = 0;
    bool triplets = false;  // the grid splits beats in three
    float hat_decay = 0.02f, kick_pitch = 48, snare_tone = 190, pad_detune = 9;
    float echo_beats = 0.75f, echo_mix = 0.2f;
};

// Everything of a style but its key.
Style base_style(std::uint64_t seed, bool triplets) {
    // One generator feeds all choices in turn, so adding, removing or moving a draw changes each
    // one after it. That holds even for the kick and snare pitches, which with_key later
    // overwrites: their draws still decide the pad detune and echo that follow.
    Rng rng(seed);
    Style s;
    const int n = static_cast<int>(kProgressions.size());
    // Three different progressions. b lies 1 to n - 1 places after a, so it can't equal a, and c
    // likewise differs from b. If c lands on a it moves one on, which can't reach b: with n = 14,
    // a = 3 and b = 8, a draw of 8 gives c = 17 % 14 = 3, which becomes 4.
    int a = rng.below(n), b = (a + 1 + rng.below(n - 1)) % n, c = (b + 1 + rng.below(n - 2)) % n;
    if (c == a) c = (c + 1) % n;
    s.verse = kProgressions[static_cast<std::size_t>(a)];
    s.chorus = kProgressions[static_cast<std::size_t>(b)];
    s.bridge = kProgressions[static_cast<std::size_t>(c)];
    const Wave leads[4] = {Wave::Saw, Wave::Square, Wave::Bell, Wave::Triangle};
    s.lead = leads[rng.below(4)];
    s.lead_bright = 0.35f + 0.5f * rng.unit();
    s.lead_decay = 0.12f + 0.2f * rng.unit();
    s.bass = rng.below(2) ? Wave::Saw : Wave::Square;
    s.bass_pattern = rng.below(3);
    s.kick_pattern = rng.below(4);
    s.triplets = triplets;
    s.hat_decay = 0.012f + 0.02f * rng.unit();
    s.kick_pitch = 42 + 14 * rng.unit();
    s.snare_tone = 160 + 80 * rng.unit();
    s.pad_detune = 5 + 12 * rng.unit();
    const float echoes[3] = {0.75f, 0.5f, 1.5f};
    s.echo_beats = echoes[rng.below(3)];
    s.echo_mix = 0.12f + 0.12f * rng.unit();
    return s;
}

// The key sets the bass and lead, and tunes the drums: the kick to the
// tonic, the snare's body to the fifth.
Style with_key(Style s, const Key& k) {
    // The bass's key note lies between MIDI 36 and 47, and the kick is tuned an octave below it:
    // root 9 gives a bass note of 45 (110 Hz) and a kick at 33 (55 Hz).
    s.root = 36 + k.root;
    s.scale = kScales[static_cast<std::size_t>(k.scale)];
    s.kick_pitch = static_cast<float>(midi_hz(24 + k.root));
    s.snare_tone = static_cast<float>(midi_hz(50 + (k.root + 7) % 12));
    return s;
}

// One lead note: its onset in samples, its lane from 1 to 5, and how long it is held before the
// release.
struct Event {
    std::int64_t at;
    int lane;
    double seconds;
};

// Everything a piece needs besides its style.
struct Plan {
    std::int64_t length = 0;       // samples
    std::int64_t backing_end = 0;  // where the band stops and the last chord rings
    double beat = 0.5;             // seconds per beat
    std::vector<Section> sections;  // time units at 60 a second
    std::vector<Event> notes;       // the lead's onsets
    bool loop = false;
};

int degree_note(const Style& s, int degree) {
    // Degrees may lie outside 0..6, so the octave is rounded down rather than towards zero. Degree
    // 9 is octave 1, step 2; degree -1 is octave -1, step 6, the note just below the key note.
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int d = degree - octave * 7;
    return s.root + s.scale[static_cast<std::size_t>(d)] + 12 * octave;
}

const Section& section_at(const Plan& plan, double seconds) {
    const double units = seconds * 60;
    // Takes the first section that ends after the moment, so sections must be in time order. Times
    // past the last end get the last section, which means the list must not be empty; song_piece
    // and loop_piece both see to that.
    for (const Section& s : plan.sections)
        if (units < s.end) return s;
    return plan.sections.back();
}

// The chord of a moment: its section's progression, counted from the
// section's first bar.
int chord_at(const Style& s, const Plan& plan, double seconds) {
    const Section& sec = section_at(plan, seconds);
    const double bar = plan.beat * 4;
    // The 0.05 s lead lets a note struck slightly early take the chord of the bar it belongs to.
    // With 2 s bars from a section start at 0, time 1.96 gives 2.01 / 2, so bar 1, while 1.94
    // still gives bar 0. The clamp covers moments before the section's start.
    const auto k = static_cast<std::int64_t>(std::max(0.0, (seconds - sec.start / 60.0 + 0.05) / bar));
    const Progression& p = sec.part == Part::Chorus || sec.part == Part::Drop ? s.chorus
                           : sec.part == Part::Bridge || sec.part == Part::Break ? s.bridge
                                                                                 : s.verse;
    return p[static_cast<std::size_t>(k % 4)];
}

Buffer compose(const Style& s, const Plan& plan, std::uint64_t seed) {
    // The drums and the lead's clicks share this generator, so an extra hit changes the noise of
    // all later ones. The xor keeps the noise apart from the style's draws when both get the same
    // seed, as they do for loops.
    Rng rng(seed ^ 0xA5A5);
    const auto len = static_cast<std::size_t>(plan.length);
    // The four parts stay separate until the end because only the lead gets the echo and each has
    // its own level in the mix.
    Buffer drums(len, 0), bass(len, 0), pad(len, 0), lead(len, 0);
    Target td{drums, plan.loop}, tb{bass, plan.loop}, tp{pad, plan.loop}, tl{lead, plan.loop};
    auto at = [](double seconds) {
        return static_cast<std::int64_t>(std::llround(seconds * kRate));
    };

    // The band, beat by beat, up to the closing marker, as each section asks.
    const double end = static_cast<double>(plan.backing_end) / kRate;
    const int subs = s.triplets ? 3 : 2;  // hat and bass steps per beat
    for (std::int64_t k = 0;; ++k) {
        // Each beat's time is multiplied out from its number, so rounding errors don't add up over
        // a long song.
        const double t = static_cast<double>(k) * plan.beat;
        // The margin stops a beat that falls on the end itself from sounding through a rounding
        // error. In a loop it would double the first beat, since writes past the end wrap to the
        // start.
        if (t >= end - 1e-9) break;
        const Section& sec = section_at(plan, t);
        const double sec_start = sec.start / 60.0, sec_len = (sec.end - sec.start) / 60.0;
        // How far the section has got, from 0 to 1; it times the second half of an intro and the
        // build's roll. The lower bound on the length avoids dividing by zero for an empty
        // section.
        const double through = std::clamp((t - sec_start) / std::max(sec_len, 1e-6), 0.0, 1.0);
        const auto beat_in = static_cast<std::int64_t>(std::llround((t - sec_start) / plan.beat));
        // Position in the bar, counted from the section's start. The double modulo keeps it in
        // 0..3 even for a beat that comes before that start, where beat_in is negative.
        const std::int64_t beat = ((beat_in % 4) + 4) % 4;
        // Maps intensity 0..100 to a level of 0.55..1, so a quiet section still carries: 62 gives
        // 0.829.
        const float energy = 0.55f + 0.45f * static_cast<float>(sec.intensity) / 100.0f;
        const Part part = sec.part;
        const int chord = chord_at(s, plan, t);
        const double bass_hz = midi_hz(degree_note(s, chord));
        const bool loud = part == Part::Chorus || part == Part::Drop;

        // Drums.
        bool kick_here = false;
        switch (part) {
            case Part::Intro: kick_here = beat == 0 && through >= 0.5; break;
            case Part::Verse:
            case Part::Outro:
                // Pattern 0 kicks on beats 0 and 2; 1 kicks on beat 0 and adds beat 2 in alternate
                // bars; 2 leaves out beat 3; 3 kicks on beats 0 and 3. The alternation uses k, so
                // it counts from the start of the piece, not of the section.
                kick_here = s.kick_pattern == 0 ? beat % 2 == 0
                            : s.kick_pattern == 1 ? beat == 0 || (beat == 2 && k % 8 < 4)
                            : s.kick_pattern == 2 ? beat != 3
                                                  : beat == 0 || beat == 3;
                break;
            // Even patterns kick on all four beats here, odd ones on beats 0 and 2; pattern 1 also
            // gets an extra kick half a beat after beat 3, added below.
            case Part::Chorus: kick_here = s.kick_pattern % 2 == 0 || beat % 2 == 0; break;
            case Part::Drop:
            case Part::Build: kick_here = true; break;
            case Part::Bridge: kick_here = beat == 0; break;
            case Part::Break: kick_here = false; break;
        }
        if (kick_here) kick(td, at(t), 0.9f * energy, s.kick_pitch);
        if (part == Part::Chorus && s.kick_pattern == 1 && beat == 3)
            kick(td, at(t + plan.beat / 2), 0.7f * energy, s.kick_pitch);
        if (part == Part::Build) {
            // A roll that doubles as the build goes on.
            const int hits = through < 0.5 ? 1 : through < 0.75 ? 2 : 4;
            // The hits divide the beat evenly and swell with the build: at 0.8 of the way there
            // are four per beat, each at 0.2 + 0.4 * 0.8 = 0.52.
            for (int h = 0; h < hits; ++h)
                snare(td, at(t + plan.beat * h / hits), 0.2f + 0.4f * static_cast<float>(through),
                      rng, s.snare_tone);
        } else if (part == Part::Bridge) {
            if (beat == 2) snare(td, at(t), 0.45f, rng, s.snare_tone);
        } else if (part != Part::Break && part != Part::Intro) {
            if (beat % 2 == 1) snare(td, at(t), 0.55f * energy, rng, s.snare_tone);
        }
        if (loud && beat_in == 0) hat(td, at(t), 0.35f, rng, 0.3f);  // a crash on the way in
        // Loud sections double the grid, giving four hats per beat, or six with triplets. Breaks
        // and bridges keep just one on the beat.
        const int hats = part == Part::Break || part == Part::Bridge ? 1
                         : loud ? subs * 2 : subs;
        for (int h = 0; h < hats; ++h) {
            float amp = (h % 2 == 1) ? 0.22f : 0.12f;
            if (part == Part::Break) amp = 0.08f;
            hat(td, at(t + plan.beat * h / hats), amp, rng, s.hat_decay);
        }
        // Bass.
        if (part == Part::Break || (part == Part::Intro && through < 0.5)) {
            if (beat == 0)
                bass_note(tb, at(t), plan.beat * 3.8, bass_hz, 0.3f, Wave::Triangle);
        } else {
            const double step = plan.beat / subs;
            for (int e = 0; e < subs; ++e) {
                double hz = bass_hz;
                // Doubling the frequency lifts the beat's last step by an octave.
                if (s.bass_pattern == 1 && e == subs - 1) hz *= 2;
                // Pattern 2 puts the chord's fifth on every third step of the bar and rests on the
                // start of beat 2. On a straight grid of eight steps, 2 and 5 take the fifth and 4
                // is silent; with triplets the fifth falls on the last step of each beat.
                if (s.bass_pattern == 2 && (beat * subs + e) % 3 == 2)
                    hz = midi_hz(degree_note(s, chord + 4));
                if (s.bass_pattern == 2 && e == 0 && beat == 2) continue;
                // Outside loud sections a triplet beat drops its middle step, which leaves a
                // long-short shuffle.
                if (!loud && e == 1 && subs == 3) continue;
                bass_note(tb, at(t + step * e), step * 0.85, hz, 0.5f * energy, s.bass);
            }
        }
        // Harmony: a held triad per bar, fuller where the song opens out.
        if (beat == 0) {
            const float amp = part == Part::Break || part == Part::Bridge ? 0.22f : 0.16f;
            // Voices stack in thirds (degrees 0, 2, 4 above the chord's root); the fourth one, in
            // loud sections, adds the seventh at degree 6.
            const int voices = loud ? 4 : 3;
            for (int v = 0; v < voices; ++v)
                pad_note(tp, at(t), plan.beat * 4 - 0.05,
                         midi_hz(degree_note(s, chord + 2 * v) + 12), amp,
                         s.pad_detune * (v % 2 ? 1.0f : -1.0f));
        }
    }
    if (!plan.loop) {
        // The last chord rings out after the closing marker.
        const int chord = chord_at(s, plan, end - 0.01);
        // Leaves room for the pad's 0.6 s release before the buffer ends: a tail of 1.5 s rings
        // for 0.85 s and is silent by 1.45 s. If the tail is too short for that, no last chord is
        // played.
        double ring = static_cast<double>(plan.length - plan.backing_end) / kRate - 0.65;
        if (ring > 0.05) {
            kick(td, plan.backing_end, 0.8f, s.kick_pitch);
            for (int v = 0; v < 3; ++v)
                pad_note(tp, plan.backing_end, ring, midi_hz(degree_note(s, chord + 2 * v) + 12),
                         0.2f, s.pad_detune);
            bass_note(tb, plan.backing_end, ring, midi_hz(degree_note(s, chord)), 0.4f, s.bass);
        }
    }
    // The lead: one struck note on every chart note, pitched by lane within the chord.
    constexpr int kLaneDegrees[6] = {0, 0, 2, 4, 7, 9};
    for (const Event& n : plan.notes) {
        const double t = static_cast<double>(n.at) / kRate;
        // The lane picks root, third, fifth, octave or tenth of the current chord, so a lead note
        // on the chart fits the harmony. Lane 5 over chord 3 is degree 12, which degree_note turns
        // into octave 1, step 5. Lanes must stay within 1..5, as entry 0 is only filler.
        const int degree = chord_at(s, plan, t) + kLaneDegrees[n.lane];
        Pluck p;
        p.freq = midi_hz(degree_note(s, degree) + 24);
        p.seconds = n.seconds;
        p.amp = 0.42f;
        p.wave = s.lead;
        p.bright = s.lead_bright;
        p.decay = s.lead_decay;
        pluck(tl, n.at, p);
        click(tl, n.at, 0.35f, rng);
    }
    // Comes after all lead notes are in, since it works on the finished buffer. A beat of 0.5 s
    // with echo_beats 0.75 gives a delay of 12000 samples.
    echo(lead, std::llround(plan.beat * s.echo_beats * kRate), 0.3f, s.echo_mix, plan.loop);

    Buffer mix(len, 0);
    for (std::size_t i = 0; i < len; ++i)
        mix[i] = 0.75f * drums[i] + 0.55f * bass[i] + 0.35f * pad[i] + 0.7f * lead[i];
    master(mix);
    return mix;
}

// Seconds per beat from the chart's grid, folded into a comfortable tempo
// for the band (the grid itself stays the lead's).
double beat_seconds(int beat_units) {
    // The grid must be positive: zero would never leave the first loop. A grid of 10 units is
    // 0.167 s and doubles to 0.333; 60 units is 1 s and halves to 0.5. Doubling and halving keep
    // the band's beats lined up with the chart's grid.
    double beat = beat_units / 60.0;
    while (beat < 0.3) beat *= 2;
    while (beat > 0.9) beat /= 2;
    return beat;
}

std::int64_t song_samples(const SongChart& c) {
    // A chart that closes at 3600 units needs 61.5 s and is stretched to 82; one that closes at
    // 5400 gets its own 91.5 s.
    return round_up(std::max(c.close_time / 60.0 + kTail, kShortestSong));
}

// A level's song before its key: the plan from its chart and the style.
struct Piece {
    Plan plan;
    Style style;
    std::uint64_t seed = 0;
};

Piece song_piece(int asset, int level) {
    SongChart chart = load_chart(level);
    Piece piece;
    Plan& plan = piece.plan;
    plan.length = song_samples(chart);
    // Measured back from the length, not from the closing marker, so for a short chart the band
    // plays on to 80.5 s of the 82.
    plan.backing_end = plan.length - round_up(kTail);
    plan.beat = beat_seconds(chart.beat_units > 0 ? chart.beat_units : 30);
    plan.sections = chart.sections;
    // The song's length in chart units plus one second, so that the last section reaches beyond
    // anything played: 82 s gives 4920 + 60 = 4980.
    const int end_units = static_cast<int>(plan.length * 60 / kRate) + 60;
    // A chart without sections is played as one verse at full intensity; the functions that look
    // up sections need at least one.
    if (plan.sections.empty()) plan.sections.push_back({Part::Verse, 0, end_units, 100});
    plan.sections.back().end = std::max(plan.sections.back().end, end_units);
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& n = chart.notes[i];
        int next = i + 1 < chart.notes.size() ? chart.notes[i + 1].time : chart.close_time;
        // A note is held for 90% of the gap to the next one, or to the closing marker for the
        // last, within 0.05 to 0.35 s. A gap of 15 units is 0.25 s and gives 0.225; long gaps
        // still leave the lead short and struck.
        double held = std::clamp((next - n.time) / 60.0 * 0.9, 0.05, 0.35);
        plan.notes.push_back(
            {static_cast<std::int64_t>(std::llround(n.time / 60.0 * kRate)), n.lane, held});
    }
    // A beat that holds a multiple of three slots calls for a triplet band: 30 / 10 = 3 does, 30 /
    // 15 = 2 does not. The first test also prevents a division by zero.
    const bool triplets = chart.slot_units > 0 && (chart.beat_units / chart.slot_units) % 3 == 0;
    // The style hangs on the asset number and the key on the level's place in all_keys, so giving
    // a level another asset changes the way its song is played.
    piece.style = base_style(static_cast<std::uint64_t>(asset) * 7919 + 17, triplets);
    piece.seed = static_cast<std::uint64_t>(asset);
    return piece;
}

Buffer render_song(int asset, int level) {
    Piece p = song_piece(asset, level);
    return compose(with_key(p.style, all_keys()[static_cast<std::size_t>(level - 1)]), p.plan,
                   p.seed);
}

// A seamless loop of whole bars with a made-up melody on the grid.
struct LoopSpec {
    double bpm;
    int bars;
    std::uint64_t seed;
};
constexpr LoopSpec kStartupLoop{100, 16, 5005};  // 38.4 s
constexpr LoopSpec kMenuLoop{128, 18, 9001};     // 33.75 s

// Four beats to a bar. The length has to come out as whole bars or the seam would be heard: 128
// bpm over 18 bars is 33.75 s, exactly 1080000 samples, which the rounding leaves alone.
std::int64_t loop_samples(const LoopSpec& l) { return round_up(60.0 / l.bpm * 4 * l.bars); }

Piece loop_piece(const LoopSpec& l) {
    Piece piece;
    Plan& plan = piece.plan;
    plan.loop = true;
    plan.length = loop_samples(l);
    // The band plays up to the very end, leaving no tail; compose skips the closing chord for
    // loops.
    plan.backing_end = plan.length;
    plan.beat = 60.0 / l.bpm;
    // Half a verse, half a chorus, in time units.
    const int half = static_cast<int>(std::llround(plan.beat * 4 * (l.bars / 2) * 60));
    // The chorus is given an end far beyond the loop, so rounding half to whole units can't leave
    // the last moments without a section.
    plan.sections = {{Part::Verse, 0, half, 62}, {Part::Chorus, half, half * 4, 100}};
    Rng rng(l.seed);
    int lane = 3;
    for (int e = 0; e < l.bars * 8; ++e) {
        // Rest more in the first half of each phrase, so the tune breathes.
        bool phrase_start = (e % 32) < 16;
        // The steps are half beats, so a phrase of 32 is four bars: 4 in 10 steps rest during its
        // first two bars and 2 in 10 during the rest. A rest draws no lane, so the tune goes on
        // from the last note played.
        if (rng.below(10) < (phrase_start ? 4 : 2)) continue;
        // The tune moves by at most one lane at a time and stays in 1..5, the range the lane
        // tables are read with.
        lane = std::clamp(lane + rng.below(3) - 1, 1, 5);
        plan.notes.push_back({std::llround(e * plan.beat / 2 * kRate), lane, plan.beat * 0.45});
    }
    piece.style = base_style(l.seed, false);
    piece.seed = l.seed;
    return piece;
}

// The track is the loop's place in the key table: 40 for the start-up loop and 41 for the menu.
Buffer render_loop(const LoopSpec& l, int track) {
    Piece p = loop_piece(l);
    return compose(with_key(p.style, all_keys()[static_cast<std::size_t>(track)]), p.plan, p.seed);
}

// Has to match the table of the same name inside compose; otherwise keys would be chosen for notes
// that aren't the ones played.
constexpr int kLaneDegrees[6] = {0, 0, 2, 4, 7, 9};

// How long each scale degree sounds over a piece, whatever its key: pads and
// bass on each bar's chord, the lead on its notes.
// How long each scale degree sounds over a piece, whatever its key, by
// voice: bass, pads and lead.
std::array<std::array<double, 7>, 3> voice_time(const Piece& p) {
    std::array<std::array<double, 7>, 3> h{};
    auto add = [&](int voice, int degree, double w) {
        // Folds any degree into 0..6, since octaves don't matter here: degree 9 counts as 2, and
        // adding 7 before the second modulo handles negative ones.
        h[static_cast<std::size_t>(voice)][static_cast<std::size_t>(((degree % 7) + 7) % 7)] += w;
    };
    const double bar = p.plan.beat * 4, end = static_cast<double>(p.plan.backing_end) / kRate;
    // Takes one chord per bar, counted from the start of the piece, and credits the bar's whole
    // length to the bass and to each of the three triad notes.
    for (double t = 0; t < end; t += bar) {
        const int chord = chord_at(p.style, p.plan, t);
        add(0, chord, bar);
        for (int v = 0; v < 3; ++v) add(1, chord + 2 * v, bar);
    }
    for (const Event& n : p.plan.notes) {
        const double t = static_cast<double>(n.at) / kRate;
        add(2, chord_at(p.style, p.plan, t) + kLaneDegrees[n.lane], n.seconds);
    }
    return h;
}

// The voices' shares of what a pitch profile hears.
constexpr double kVoiceWeight[3] = {1.6, 0.8, 1.2};

std::array<double, 7> degree_time(const Piece& p) {
    const auto v = voice_time(p);
    std::array<double, 7> h{};
    // Merges the three voices into one weight per degree. A bar's bass note counts 1.6 times its
    // length and each pad note 0.8, so the chord's root dominates.
    for (int k = 0; k < 3; ++k)
        for (int d = 0; d < 7; ++d) h[static_cast<std::size_t>(d)] += kVoiceWeight[k] * v[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)];
    return h;
}

std::array<double, 12> pitch_profile(const std::array<double, 7>& h, const Key& k) {
    std::array<double, 12> p{};
    for (int d = 0; d < 7; ++d) {
        // Moves the degrees to real pitch classes in this key. With root 9, degree 0 lands on
        // class 9 and gives a fifth of its weight to (9 + 7) % 12 = 4.
        const int pc = (k.root + kScales[static_cast<std::size_t>(k.scale)][static_cast<std::size_t>(d)]) % 12;
        p[static_cast<std::size_t>(pc)] += h[static_cast<std::size_t>(d)];
        // Overtones: the fifth above.
        p[static_cast<std::size_t>((pc + 7) % 12)] += 0.2 * h[static_cast<std::size_t>(d)];
    }
    return p;
}

// Keys for all tracks, each its own set of pitch classes, chosen one by one
// so that each sounds least like any chosen before.
const std::array<Key, kTracks>& all_keys() {
    // Runs on the first call only and is then shared. That first call loads all forty charts, even
    // when just one song is rendered.
    static const std::array<Key, kTracks> keys = [] {
        std::array<Key, kTracks> out{};
        std::vector<std::array<double, 12>> chosen;
        std::vector<int> sets;
        auto set_of = [](const Key& k) {
            int set = 0;
            // A key's notes as a 12-bit mask, one bit per pitch class. Root 0 with scale 4 and
            // root 9 with scale 0 hold the same seven notes, so they give the same mask and count
            // as the same set.
            for (int d : kScales[static_cast<std::size_t>(k.scale)]) set |= 1 << ((k.root + d) % 12);
            return set;
        };
        // Counted in scale degrees, so the times don't depend on the key and need computing just
        // once per track; each candidate key only re-spreads them over the twelve pitch classes.
        std::vector<std::array<double, 7>> time(kTracks);
        for (int t = 0; t < kTracks; ++t)
            time[static_cast<std::size_t>(t)] =
                degree_time(t < 40 ? song_piece(asset_of_level(t + 1), t + 1)
                                   : loop_piece(t == 40 ? kStartupLoop : kMenuLoop));
        // Nine scales on twelve roots make 108 keys but only 48 different note sets, because the
        // first six scales are modes of one another. That is enough for 42 tracks; with more than
        // 48 the search would find no free set.
        std::vector<Key> options;
        for (int scale = 0; scale < static_cast<int>(kScales.size()); ++scale)
            for (int root = 0; root < 12; ++root) options.push_back({root, scale});
        // The worst correlation of track t in key k with every other chosen track.
        auto worst_with = [&](int t, const Key& k, int upto) {
            const auto prof = pitch_profile(time[static_cast<std::size_t>(t)], k);
            double worst = -1;
            // upto limits the comparison to tracks that already have a key; the second pass gives
            // kTracks and relies on the u != t test. With nothing to compare the result is -1, so
            // the first track takes the first option.
            for (int u = 0; u < upto; ++u)
                if (u != t)
                    worst = std::max(worst, correlation(prof, chosen[static_cast<std::size_t>(u)]));
            return worst;
        };
        // Keys on one tonic sound alike whatever the chords do unless their
        // notes differ by two or more; and no tonic serves over four tracks.
        bool strict = true;
        auto free_key = [&](const Key& k, int self) {
            int same_tonic = 0;
            for (int u = 0; u < static_cast<int>(sets.size()); ++u) {
                // While a track is being rekeyed its own present key must not block the new one;
                // the first pass gives -1, which matches no track.
                if (u == self) continue;
                const int other = sets[static_cast<std::size_t>(u)];
                if (other == set_of(k)) return false;
                if (!strict || out[static_cast<std::size_t>(u)].root != k.root) continue;
                ++same_tonic;
                // Both sets have seven notes, so each swapped note shows up as two differing bits:
                // fewer than 4 bits means they differ by a single note.
                if (std::bitset<12>(static_cast<unsigned>(other ^ set_of(k))).count() < 4) return false;
            }
            return !strict || same_tonic < 4;
        };
        for (int t = 0; t < kTracks; ++t) {
            Key best;
            double best_score = 1e9;
            // Where the tonic rules leave nothing, a set of its own still.
            for (bool rules : {true, false}) {
                strict = rules;
                for (const Key& k : options) {
                    // An identical note set is refused in both rounds; strict switches off only
                    // the tonic rules.
                    if (!free_key(k, -1)) continue;
                    const double w = worst_with(t, k, t);
                    if (w < best_score) best_score = w, best = k;
                }
                if (best_score < 1e9) break;
            }
            // Back on for the second pass, whose calls to free_key should follow the tonic rules
            // again.
            strict = true;
            out[static_cast<std::size_t>(t)] = best;
            chosen.push_back(pitch_profile(time[static_cast<std::size_t>(t)], best));
            sets.push_back(set_of(best));
        }
        // Then rekey whichever track sits in the closest pair, while that helps.
        for (int round = 0; round < 200; ++round) {
            int worst_t = 0;
            double worst = -1;
            for (int t = 0; t < kTracks; ++t) {
                const double w = worst_with(t, out[static_cast<std::size_t>(t)], kTracks);
                // On a tie the lower track number wins, so of the two tracks in the closest pair
                // the first is moved.
                if (w > worst) worst = w, worst_t = t;
            }
            Key best = out[static_cast<std::size_t>(worst_t)];
            double best_score = worst;
            for (const Key& k : options) {
                if (!free_key(k, worst_t)) continue;
                const double w = worst_with(worst_t, k, kTracks);
                // A new key must win by a clear margin, or rounding noise could keep swapping keys
                // that are equally good until the rounds run out.
                if (w < best_score - 1e-9) best_score = w, best = k;
            }
            if (best_score >= worst) break;
            // The three lists describe the same key and change together: free_key reads out and
            // sets, and worst_with reads chosen.
            out[static_cast<std::size_t>(worst_t)] = best;
            chosen[static_cast<std::size_t>(worst_t)] =
                pitch_profile(time[static_cast<std::size_t>(worst_t)], best);
            sets[static_cast<std::size_t>(worst_t)] = set_of(best);
        }
        return out;
    }();
    return keys;
}

// Used both for rendering and by track_samples, so the manifest's durations follow a change made
// here.
constexpr double kWhooshSeconds = 0.7, kFailSeconds = 1.5, kJingleSeconds = 3.8;

Buffer render_whoosh() {
    Buffer b(static_cast<std::size_t>(round_up(kWhooshSeconds)), 0);
    Rng rng(77);
    whoosh(Target{b}, 0, kWhooshSeconds, 0.6f, rng);
    master(b);
    return b;
}

Buffer render_fail() {
    Buffer b(static_cast<std::size_t>(round_up(kFailSeconds)), 0);
    Target t{b};
    const int notes[4] = {64, 63, 62, 58};
    // Three short falling notes 0.22 s apart, then a longer one that arrives with the kick at 0.66
    // s. It ends at 0.66 + 0.75 + 0.08 = 1.49 s, just inside the 1.5 s buffer; anything later
    // would be dropped, as this target doesn't wrap.
    for (int i = 0; i < 4; ++i) {
        Pluck p;
        p.freq = midi_hz(notes[i]);
        p.seconds = i < 3 ? 0.2 : 0.75;
        p.amp = 0.5f;
        p.wave = Wave::Square;
        p.bright = 0.4f;
        p.decay = i < 3 ? 0.3f : 0.5f;
        pluck(t, static_cast<std::int64_t>(i * 0.22 * kRate), p);
    }
    kick(t, static_cast<std::int64_t>(0.66 * kRate), 0.9f, 38);
    master(b);
    return b;
}

Buffer render_jingle() {
    Buffer b(static_cast<std::size_t>(round_up(kJingleSeconds)), 0);
    Target t{b};
    Rng rng(4242);
    const int arp[6] = {60, 64, 67, 72, 76, 79};
    for (int i = 0; i < 6; ++i) {
        Pluck p;
        p.freq = midi_hz(arp[i]);
        p.seconds = 0.5;
        p.amp = 0.4f;
        p.wave = Wave::Bell;
        p.bright = 0.7f;
        p.decay = 0.4f;
        pluck(t, static_cast<std::int64_t>(i * 0.13 * kRate), p);
        hat(t, static_cast<std::int64_t>(i * 0.13 * kRate), 0.1f, rng, 0.02f);
    }
    // The arpeggio's last note starts at 0.65 s and the chord follows at 0.8. The pads, with their
    // 0.6 s release, end at 3.7 s of 3.8. In this function the name hides the chord_at used for
    // songs.
    const std::int64_t chord_at = static_cast<std::int64_t>(0.8 * kRate);
    kick(t, chord_at, 0.8f, 45);
    snare(t, chord_at, 0.4f, rng, 200);
    for (int n : {48, 60, 64, 67, 72}) pad_note(t, chord_at, 2.3, midi_hz(n), 0.22f, 8);
    for (int n : {84, 88, 91}) {
        Pluck p;
        p.freq = midi_hz(n);
        p.seconds = 2.2;
        p.amp = 0.2f;
        p.wave = Wave::Bell;
        p.decay = 0.9f;
        pluck(t, chord_at, p);
    }
    master(b);
    return b;
}

}  // namespace

int asset_of_level(int level) {
    return level >= 1 && level <= 40 ? kAssetOfLevel[static_cast<std::size_t>(level - 1)] : -1;
}

int level_of_asset(int asset) {
    // Returns 0 for an asset that no level plays, 5 among them, so callers have to handle mus_5
    // before they look for a level.
    for (int level = 1; level <= 40; ++level)
        if (asset_of_level(level) == asset) return level;
    return 0;
}

std::vector<TrackInfo> all_tracks() {
    std::vector<int> assets(kAssetOfLevel.begin(), kAssetOfLevel.end());
    assets.push_back(5);
    // Sorted as numbers before the names are made, so mus_2 comes ahead of mus_12.
    std::sort(assets.begin(), assets.end());
    std::vector<TrackInfo> v;
    for (int a : assets) v.push_back({"mus_" + std::to_string(a), Kind::Music});
    v.push_back({"snd_menus", Kind::Music});
    v.push_back({"snd_traniscion", Kind::Effect});
    v.push_back({"snd_fail", Kind::Effect});
    v.push_back({"snd_gg", Kind::Effect});
    return v;
}

// Must agree with the size of the buffer render_track fills for the same name, because the
// manifest is written from it. Songs need only their chart loaded, not a rendering. An unknown
// name gives 0.
std::int64_t track_samples(const std::string& name) {
    if (name == "mus_5") return loop_samples(kStartupLoop);
    if (name == "snd_menus") return loop_samples(kMenuLoop);
    if (name == "snd_traniscion") return round_up(kWhooshSeconds);
    if (name == "snd_fail") return round_up(kFailSeconds);
    if (name == "snd_gg") return round_up(kJingleSeconds);
    if (name.rfind("mus_", 0) == 0) {
        int level = level_of_asset(std::stoi(name.substr(4)));
        if (level > 0) return song_samples(load_chart(level));
    }
    return 0;
}

bool render_track(const std::string& name, Buffer& out) {
    if (name == "mus_5")
        out = render_loop(kStartupLoop, 40);
    else if (name == "snd_menus")
        out = render_loop(kMenuLoop, 41);
    else if (name == "snd_traniscion")
        out = render_whoosh();
    else if (name == "snd_fail")
        out = render_fail();
    else if (name == "snd_gg")
        out = render_jingle();
    else if (name.rfind("mus_", 0) == 0) {
        int asset = std::stoi(name.substr(4));
        int level = level_of_asset(asset);
        // Turned down before anything is rendered, so out is left as it was when the result is
        // false.
        if (level == 0) return false;
        out = render_song(asset, level);
    } else {
        return false;
    }
    return true;
}

std::string key_report() {
    std::string out;
    for (int t = 0; t < kTracks; ++t) {
        const Key& k = all_keys()[static_cast<std::size_t>(t)];
        const Piece piece = t < 40 ? song_piece(asset_of_level(t + 1), t + 1)
                                   : loop_piece(t == 40 ? kStartupLoop : kMenuLoop);
        const auto prof = pitch_profile(degree_time(piece), k);
        out += "track " + std::to_string(t) + " asset " + std::to_string(t < 40 ? asset_of_level(t + 1) : -1) +
               " root " + std::to_string(k.root) + " scale " + std::to_string(k.scale) + " :";
        double top = 0;
        for (double v : prof) top = std::max(top, v);
        // Each profile is scaled so that its strongest pitch class reads 100 and the others are
        // whole percentages of it, rounded down. This lets tracks of different lengths be
        // compared.
        for (double v : prof) out += " " + std::to_string(static_cast<int>(100 * v / top));
        out += "\n";
    }
    return out;
}

}  // namespace musicgen
