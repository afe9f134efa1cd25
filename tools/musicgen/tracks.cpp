#include "tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace musicgen {

namespace {

constexpr std::array<int, 40> kAssetOfLevel = {
    3,  16, 27, 12, 8,  0,  1,  31, 15, 22, 19, 36, 41, 20, 43, 23, 32, 26, 42, 14,
    33, 13, 40, 25, 38, 35, 21, 29, 7,  17, 30, 34, 39, 6,  28, 24, 4,  18, 2,  37};

// Lengths end on a whole millisecond (32 samples at 32 kHz), so the manifest's
// three decimals state them exactly.
constexpr std::int64_t kGrain = kRate / 1000;
std::int64_t round_up(double seconds) {
    auto n = static_cast<std::int64_t>(std::ceil(seconds * kRate));
    return (n + kGrain - 1) / kGrain * kGrain;
}

// Songs outlast the menu preview's latest start (70 s) by a margin.
constexpr double kShortestSong = 82.0;
constexpr double kTail = 1.5;  // after the closing marker

using Scale = std::array<int, 7>;
constexpr std::array<Scale, 5> kScales = {{
    {0, 2, 3, 5, 7, 8, 10},  // aeolian
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 1, 3, 5, 7, 8, 10},  // phrygian
    {0, 2, 3, 5, 7, 8, 11},  // harmonic minor
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
}};
using Progression = std::array<int, 4>;
constexpr std::array<Progression, 8> kProgressions = {{
    {0, 5, 2, 6},
    {0, 3, 4, 0},
    {0, 6, 5, 6},
    {0, 2, 3, 4},
    {5, 3, 0, 4},
    {0, 4, 5, 3},
    {3, 4, 0, 0},
    {0, 5, 3, 4},
}};

struct Style {
    int root = 40;  // the bass's key note (MIDI)
    Scale scale{};
    std::array<Progression, 2> sections{};  // alternating every eight bars
    Wave lead = Wave::Saw;
    float lead_bright = 0.6f, lead_decay = 0.25f;
    Wave bass = Wave::Saw;
    int bass_pattern = 0, drum_pattern = 0;
    bool sixteenth_hats = false;
    float hat_decay = 0.02f, kick_pitch = 48, snare_tone = 190, pad_detune = 9;
    float echo_beats = 0.75f, echo_mix = 0.2f;
};

Style style_for(std::uint64_t seed, int intensity) {
    Rng rng(seed);
    Style s;
    s.root = 36 + rng.below(12);
    s.scale = kScales[static_cast<std::size_t>(rng.below(5))];
    int a = rng.below(8), b = (a + 1 + rng.below(7)) % 8;
    s.sections = {kProgressions[static_cast<std::size_t>(a)],
                  kProgressions[static_cast<std::size_t>(b)]};
    const Wave leads[4] = {Wave::Saw, Wave::Square, Wave::Bell, Wave::Triangle};
    s.lead = leads[rng.below(4)];
    s.lead_bright = 0.35f + 0.5f * rng.unit();
    s.lead_decay = 0.12f + 0.2f * rng.unit();
    s.bass = rng.below(2) ? Wave::Saw : Wave::Square;
    s.bass_pattern = rng.below(3);
    s.drum_pattern = rng.below(3);
    s.sixteenth_hats = intensity + rng.below(4) >= 5;
    s.hat_decay = 0.012f + 0.02f * rng.unit();
    s.kick_pitch = 42 + 14 * rng.unit();
    s.snare_tone = 160 + 80 * rng.unit();
    s.pad_detune = 5 + 12 * rng.unit();
    const float echoes[3] = {0.75f, 0.5f, 1.5f};
    s.echo_beats = echoes[rng.below(3)];
    s.echo_mix = 0.12f + 0.12f * rng.unit();
    return s;
}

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
    double phase = 0;              // seconds to the first downbeat
    std::vector<Event> notes;      // the lead's onsets
    bool loop = false;
    int intensity = 0;  // 0..10, busier drums higher up
};

int degree_note(const Style& s, int degree) {
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int d = degree - octave * 7;
    return s.root + s.scale[static_cast<std::size_t>(d)] + 12 * octave;
}

int chord_of_bar(const Style& s, std::int64_t bar) {
    const Progression& p = s.sections[static_cast<std::size_t>((bar / 8) % 2)];
    return p[static_cast<std::size_t>(bar % 4)];
}

Buffer compose(const Style& s, const Plan& plan, std::uint64_t seed) {
    Rng rng(seed ^ 0xA5A5);
    const auto len = static_cast<std::size_t>(plan.length);
    Buffer drums(len, 0), bass(len, 0), pad(len, 0), lead(len, 0);
    Target td{drums, plan.loop}, tb{bass, plan.loop}, tp{pad, plan.loop}, tl{lead, plan.loop};
    auto at = [](double seconds) {
        return static_cast<std::int64_t>(std::llround(seconds * kRate));
    };

    // The band, beat by beat, up to the closing marker.
    const double end = static_cast<double>(plan.backing_end) / kRate;
    for (std::int64_t k = 0;; ++k) {
        double t = plan.phase + static_cast<double>(k) * plan.beat;
        if (t >= end - 1e-9) break;
        std::int64_t bar = k / 4, beat = k % 4;
        bool breakdown = !plan.loop && (bar % 32) >= 28;  // a lighter stretch now and then
        int chord = chord_of_bar(s, bar);
        double bass_hz = midi_hz(degree_note(s, chord) - 12 + 12);
        // Drums.
        bool kick_here = s.drum_pattern == 0 || (s.drum_pattern == 1 && beat % 2 == 0) ||
                         (s.drum_pattern == 2 && beat == 0);
        if (kick_here && !breakdown) kick(td, at(t), 0.9f, s.kick_pitch);
        if (s.drum_pattern == 1 && beat == 3 && bar % 2 == 1 && !breakdown)
            kick(td, at(t + plan.beat / 2), 0.7f, s.kick_pitch);
        bool snare_here = s.drum_pattern == 2 ? beat == 2 : beat % 2 == 1;
        if (snare_here) snare(td, at(t), breakdown ? 0.3f : 0.55f, rng, s.snare_tone);
        int hats = s.sixteenth_hats ? 4 : 2;
        for (int h = 0; h < hats; ++h) {
            float amp = (h % 2 == 1) ? 0.22f : 0.12f;
            hat(td, at(t + plan.beat * h / hats), amp, rng, s.hat_decay);
        }
        // Bass.
        double eighth = plan.beat / 2;
        for (int e = 0; e < 2; ++e) {
            double hz = bass_hz;
            if (s.bass_pattern == 1 && e == 1) hz *= 2;
            if (s.bass_pattern == 2 && (beat * 2 + e) % 3 == 2)
                hz = midi_hz(degree_note(s, chord + 4));
            if (s.bass_pattern == 2 && e == 0 && beat == 2) continue;
            bass_note(tb, at(t + eighth * e), eighth * 0.85, hz, breakdown ? 0.25f : 0.5f, s.bass);
        }
        // Harmony: a held triad per bar.
        if (beat == 0)
            for (int v = 0; v < 3; ++v)
                pad_note(tp, at(t), plan.beat * 4 - 0.05,
                         midi_hz(degree_note(s, chord + 2 * v) + 12), 0.16f,
                         s.pad_detune * (v % 2 ? 1.0f : -1.0f));
    }
    if (!plan.loop) {
        // The last chord rings out after the closing marker.
        std::int64_t bar =
            static_cast<std::int64_t>(std::max(0.0, (end - plan.phase) / plan.beat)) / 4;
        int chord = chord_of_bar(s, bar);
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
        double t = static_cast<double>(n.at) / kRate;
        std::int64_t bar =
            static_cast<std::int64_t>(std::max(0.0, (t - plan.phase + 0.05) / plan.beat)) / 4;
        int degree = chord_of_bar(s, bar) + kLaneDegrees[n.lane];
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
    echo(lead, std::llround(plan.beat * s.echo_beats * kRate), 0.3f, s.echo_mix, plan.loop);

    Buffer mix(len, 0);
    for (std::size_t i = 0; i < len; ++i)
        mix[i] = 0.75f * drums[i] + 0.55f * bass[i] + 0.35f * pad[i] + 0.7f * lead[i];
    finish(mix, 0.89f);
    return mix;
}

// Seconds per beat from the chart's grid, folded into a comfortable tempo
// for the band (the grid itself stays the lead's).
double beat_seconds(int beat_units) {
    double beat = beat_units / 60.0;
    while (beat < 0.3) beat *= 2;
    while (beat > 0.9) beat /= 2;
    return beat;
}

// The grid of a chart without a stated one: its most common gap between notes.
int estimate_beat_units(const SongChart& c) {
    std::map<int, int> gaps;
    for (std::size_t i = 1; i < c.notes.size(); ++i) {
        int g = c.notes[i].time - c.notes[i - 1].time;
        if (g >= 3) ++gaps[g];
    }
    int best = 30, count = 0;
    for (auto [g, n] : gaps)
        if (n > count) best = g, count = n;
    return best;
}

// The downbeat: the offset within the grid that most notes fall on.
int grid_phase(const SongChart& c, int units) {
    std::vector<double> votes(static_cast<std::size_t>(units), 0);
    for (const ChartNote& n : c.notes) {
        int r = n.time % units;
        votes[static_cast<std::size_t>(r)] += 1;
        votes[static_cast<std::size_t>((r + 1) % units)] += 0.4;
        votes[static_cast<std::size_t>((r + units - 1) % units)] += 0.4;
    }
    return static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
}

std::int64_t song_samples(const SongChart& c) {
    return round_up(std::max(c.close_time / 60.0 + kTail, kShortestSong));
}

Buffer render_song(int asset, int level) {
    SongChart chart = load_chart(level);
    int units = chart.beat_units > 0 ? chart.beat_units : estimate_beat_units(chart);
    Plan plan;
    plan.length = song_samples(chart);
    plan.backing_end = plan.length - round_up(kTail);
    plan.beat = beat_seconds(units);
    // A stated grid counts from time 0; an estimated one finds its own downbeat.
    plan.phase = chart.beat_units > 0 ? 0.0 : grid_phase(chart, units) / 60.0;
    plan.intensity = (level - 1) / 4;
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& n = chart.notes[i];
        int next = i + 1 < chart.notes.size() ? chart.notes[i + 1].time : chart.close_time;
        double held = std::clamp((next - n.time) / 60.0 * 0.9, 0.05, 0.35);
        plan.notes.push_back(
            {static_cast<std::int64_t>(std::llround(n.time / 60.0 * kRate)), n.lane, held});
    }
    return compose(style_for(static_cast<std::uint64_t>(asset) * 7919 + 17, plan.intensity), plan,
                   static_cast<std::uint64_t>(asset));
}

// A seamless loop of whole bars with a made-up melody on the grid.
struct LoopSpec {
    double bpm;
    int bars;
    std::uint64_t seed;
};
constexpr LoopSpec kStartupLoop{100, 16, 5005};  // 38.4 s
constexpr LoopSpec kMenuLoop{128, 18, 9001};     // 33.75 s

std::int64_t loop_samples(const LoopSpec& l) { return round_up(60.0 / l.bpm * 4 * l.bars); }

Buffer render_loop(const LoopSpec& l) {
    Plan plan;
    plan.loop = true;
    plan.length = loop_samples(l);
    plan.backing_end = plan.length;
    plan.beat = 60.0 / l.bpm;
    plan.intensity = 3;
    Rng rng(l.seed);
    int lane = 3;
    for (int e = 0; e < l.bars * 8; ++e) {
        // Rest more in the first half of each phrase, so the tune breathes.
        bool phrase_start = (e % 32) < 16;
        if (rng.below(10) < (phrase_start ? 4 : 2)) continue;
        lane = std::clamp(lane + rng.below(3) - 1, 1, 5);
        plan.notes.push_back({std::llround(e * plan.beat / 2 * kRate), lane, plan.beat * 0.45});
    }
    return compose(style_for(l.seed, plan.intensity), plan, l.seed);
}

constexpr double kWhooshSeconds = 0.7, kFailSeconds = 1.5, kJingleSeconds = 3.8;

Buffer render_whoosh() {
    Buffer b(static_cast<std::size_t>(round_up(kWhooshSeconds)), 0);
    Rng rng(77);
    whoosh(Target{b}, 0, kWhooshSeconds, 0.6f, rng);
    finish(b, 0.8f);
    return b;
}

Buffer render_fail() {
    Buffer b(static_cast<std::size_t>(round_up(kFailSeconds)), 0);
    Target t{b};
    const int notes[4] = {64, 63, 62, 58};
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
    finish(b, 0.85f);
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
    finish(b, 0.85f);
    return b;
}

}  // namespace

int asset_of_level(int level) {
    return level >= 1 && level <= 40 ? kAssetOfLevel[static_cast<std::size_t>(level - 1)] : -1;
}

int level_of_asset(int asset) {
    for (int level = 1; level <= 40; ++level)
        if (asset_of_level(level) == asset) return level;
    return 0;
}

std::vector<TrackInfo> all_tracks() {
    std::vector<int> assets(kAssetOfLevel.begin(), kAssetOfLevel.end());
    assets.push_back(5);
    std::sort(assets.begin(), assets.end());
    std::vector<TrackInfo> v;
    for (int a : assets) v.push_back({"mus_" + std::to_string(a), Kind::Music});
    v.push_back({"snd_menus", Kind::Music});
    v.push_back({"snd_traniscion", Kind::Effect});
    v.push_back({"snd_fail", Kind::Effect});
    v.push_back({"snd_gg", Kind::Effect});
    return v;
}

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
        out = render_loop(kStartupLoop);
    else if (name == "snd_menus")
        out = render_loop(kMenuLoop);
    else if (name == "snd_traniscion")
        out = render_whoosh();
    else if (name == "snd_fail")
        out = render_fail();
    else if (name == "snd_gg")
        out = render_jingle();
    else if (name.rfind("mus_", 0) == 0) {
        int asset = std::stoi(name.substr(4));
        int level = level_of_asset(asset);
        if (level == 0) return false;
        out = render_song(asset, level);
    } else {
        return false;
    }
    return true;
}

}  // namespace musicgen
