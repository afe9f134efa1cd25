#!/usr/bin/env python3
"""Writes the forty song charts and their song plans into src/charts/, and
turns recorder files into charts.

    python3 tools/chartgen/chartgen.py
    python3 tools/chartgen/chartgen.py import RECORDING --level N [--charts-dir DIR]

Standard library only and deterministic (fixed seed): running it again
rewrites the same files. The output is committed and checked by the tests in
tests/charts/.

Each song is planned before it is charted: a form of sections (intro, verses,
choruses, breaks, builds, drops, outro), each with an intensity, on the song's
own tempo. The chart's notes per bar follow the intensities; the music tool
reads the same plan and plays the band to it. Ten charts come with their note
times (given_times.json) and keep them; only their lanes are laid here. A
chart imported from a recording keeps its entries as recorded.
"""

import json
import math
import os
import random
import re
import sys

SEED = 7291

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_DIR = os.path.join(ROOT, "src", "charts")
GIVEN_TIMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "given_times.json")

# level, album, chart function, difficulty rating, entry count
CATALOGUE = [
    (1, 1, "Rise_Up_Tab", 1, 490),
    (2, 1, "Outbreaker_Tab", 1, 727),
    (3, 1, "Plasma_Pulse_3_Tab", 2, 540),
    (4, 1, "Digital_Descent_Tab", 2, 752),
    (5, 1, "Pumped_Up_Kicks_Tab", 2, 781),
    (6, 1, "Death_Moon_Tab", 3, 706),
    (7, 1, "Reanimation_Tab", 3, 681),
    (8, 1, "Nine_Circles_Tab", 3, 781),
    (9, 2, "Spagheti_On_The_Side_Tab", 4, 791),
    (10, 2, "I_Love_You_Tab", 4, 819),
    (11, 2, "Unity_Tab", 5, 956),
    (12, 2, "Idols_Tab", 5, 914),
    (13, 2, "Nock_Em_Tab", 5, 840),
    (14, 2, "Ultrasonic_Tab", 5, 876),
    (15, 2, "Panasonic_Tab", 6, 891),
    (16, 2, "Black_Blizzard_Tab", 6, 902),
    (17, 3, "Zodiac_Tab", 6, 984),
    (18, 3, "Forzaken_Neon_Tab", 6, 991),
    (19, 3, "HeartBeat_Tab", 7, 1125),
    (20, 3, "Retencion_Tab", 7, 1156),
    (21, 3, "Phobos_Tab", 7, 1144),
    (22, 3, "Duelo_Maestro_Tab", 7, 1155),
    (23, 3, "Subsonic_Tab", 7, 1112),
    (24, 3, "Artificial_Ascent_Tab", 8, 1173),
    (25, 4, "Falling_Up_Tab", 8, 1234),
    (26, 4, "Eighto_Tab", 8, 1281),
    (27, 4, "Cincuenta_Tab", 8, 1288),
    (28, 4, "Hypersonic_Tab", 8, 1327),
    (29, 4, "Blade_of_Justice_Tab", 8, 1317),
    (30, 4, "Hydra_Tab", 9, 1346),
    (31, 4, "Killbot_Tab", 9, 1425),
    (32, 4, "Aftercatabath_Tab", 9, 1511),
    (33, 5, "Nantendo_Tab", 9, 1524),
    (34, 5, "Esencia_Tab", 9, 1623),
    (35, 5, "Silent_Circles_Tab", 10, 1524),
    (36, 5, "The_Yandere_Tab", 10, 1768),
    (37, 5, "Supersonic_Tab", 10, 1657),
    (38, 5, "Airborne_Robots_Tab", 10, 1775),
    (39, 5, "Space_Battle_Tab", 10, 2660),
    (40, 5, "Freedom_Dive_Tab", 11, 2751),
]
FN_OF_LEVEL = {level: fn for level, _, fn, _, _ in CATALOGUE}

# Successive notes closer than this never share a lane: a player cannot fire
# the same lane twice that fast.
SAME_LANE_MIN_GAP = 5
# What one finger is asked to hold on its own.
MAX_RUN_NOTES = 8
MAX_RUN_UNITS = 120  # 2 s at 60 units a second
# In any window of a tenth of the notes, no lane takes more than this share.
WINDOW_SHARE = 0.4

# The ten charts whose times are given: their lane counts, the entries whose
# lanes are stated (1-based index: lane), and the song's beat and grid slot
# in time units. Artificial Ascent's 9-unit grid is heard as triplet eighths
# (27 units a beat), which keeps its tempo apart from Subsonic's.
GIVEN = {
    "Rise_Up_Tab": dict(lanes=(60, 115, 143, 100, 71), beat=38, slot=19,
                        locked={1: 3, 2: 4, 3: 3, 489: 2}),
    "Digital_Descent_Tab": dict(lanes=(100, 179, 198, 171, 103), beat=28, slot=7, locked={}),
    "Reanimation_Tab": dict(lanes=(77, 142, 180, 143, 138), beat=20, slot=10, locked={}),
    "Spagheti_On_The_Side_Tab": dict(lanes=(84, 181, 243, 157, 125), beat=20, slot=10,
                                     locked={}),
    "Ultrasonic_Tab": dict(lanes=(150, 124, 207, 211, 183), beat=24, slot=6, locked={}),
    "Zodiac_Tab": dict(lanes=(80, 201, 277, 268, 157), beat=22, slot=11,
                       locked={1: 3, 2: 3, 3: 3, 983: 4}),
    "Forzaken_Neon_Tab": dict(lanes=(145, 272, 238, 175, 160), beat=28, slot=7, locked={}),
    "Subsonic_Tab": dict(lanes=(98, 246, 318, 239, 210), beat=36, slot=9, locked={}),
    "Artificial_Ascent_Tab": dict(lanes=(212, 297, 290, 206, 167), beat=27, slot=9, locked={}),
    "Eighto_Tab": dict(lanes=(115, 350, 363, 247, 205), beat=32, slot=8, locked={}),
}

# Section kinds, in the order of the game's enum, with their intensity (the
# share of a chorus's notes per second that they carry).
KINDS = ["intro", "verse", "chorus", "bridge", "break", "build", "drop", "outro"]
INTENSITY = dict(intro=0.38, verse=0.6, chorus=1.0, bridge=0.52, brk=0.26, build=0.72,
                 drop=1.0, outro=0.4)

# Song forms: (kind, relative length) in order. "brk" is a break.
FORMS = {
    "verse-chorus": [("intro", 2), ("verse", 4), ("chorus", 4), ("verse", 4), ("chorus", 4),
                     ("brk", 2), ("chorus", 4), ("outro", 2)],
    "build-drop": [("intro", 2), ("build", 3), ("drop", 4), ("brk", 2), ("build", 3),
                   ("drop", 5), ("outro", 2)],
    "rondo": [("intro", 2), ("chorus", 3), ("verse", 3), ("chorus", 3), ("bridge", 3),
              ("chorus", 3), ("verse", 2), ("chorus", 3), ("outro", 2)],
    "ternary": [("intro", 2), ("chorus", 4), ("chorus", 3), ("bridge", 4), ("brk", 2),
                ("chorus", 5), ("outro", 2)],
    "strophic": [("intro", 2), ("verse", 4), ("build", 3), ("chorus", 4), ("brk", 2),
                 ("verse", 3), ("chorus", 5), ("outro", 2)],
}
FORM_ORDER = ["verse-chorus", "build-drop", "rondo", "ternary", "strophic"]

# Mean gap (time units) of our easiest chart; each of the thirty, in order of
# rating, is this much denser than the one before, so that no two of a rating
# sit within 3% of each other and a harder chart is always denser.
EASIEST_MEAN_GAP = 19.0
DENSER_STEP = 1.037


# ---------------------------------------------------------------- lanes


class Motif:
    """A figure of lanes: a stair, a trill, a jump between far lanes, or a
    pivot around one lane."""

    def __init__(self, rng, kind, start):
        self.rng, self.kind = rng, kind
        self.dir = rng.choice([-1, 1])
        self.a = start
        if kind == "jump":
            self.b = start + 3 if start <= 2 else start - 3 if start >= 4 else rng.choice([1, 5])
        else:
            b = start + rng.choice([-2, -1, 1, 2])
            self.b = min(5, max(1, b)) if b != start else start % 5 + 1
            if self.b == self.a:
                self.b = self.a - 1 if self.a > 1 else self.a + 1

    def next(self, prev):
        if self.kind == "stair":
            n = prev + self.dir
            if not 1 <= n <= 5:
                self.dir = -self.dir
                n = prev + self.dir
            return n
        if self.kind in ("trill", "jump"):
            return self.b if prev == self.a else self.a
        if prev != self.a:
            return self.a
        return min(5, max(1, self.a + self.rng.choice([-1, 1])))


def pick_motif(rng, ctx, prev):
    """Which figure a phrase takes, from what the music does there."""
    kind = ctx["kind"]
    if ctx["fast"]:
        choice = rng.choice(["trill", "stair", "stair", "trill", "pivot"])
    elif kind in ("chorus", "drop"):
        choice = rng.choice(["jump", "stair", "trill", "stair", "pivot"])
    elif kind in ("build",):
        choice = rng.choice(["stair", "trill", "stair"])
    else:
        choice = rng.choice(["stair", "pivot", "stair", "trill"])
    start = prev if choice != "jump" else rng.choice([1, 2, 4, 5])
    return Motif(rng, choice, start)


def window_size(m):
    return max(10, (m + 5) // 10)


def window_cap(w):
    return int(math.floor(WINDOW_SHARE * w))


def lane_faults(times, lanes):
    """Every break of the lane rules, as (note index, what)."""
    m = len(lanes)
    faults = []
    run_start = 0
    for i in range(1, m + 1):
        if i < m and lanes[i] == lanes[i - 1]:
            if times[i] - times[i - 1] < SAME_LANE_MIN_GAP:
                faults.append((i, "same lane too fast"))
            continue
        n = i - run_start
        if n > MAX_RUN_NOTES or times[i - 1] - times[run_start] > MAX_RUN_UNITS:
            faults.append((run_start, f"run of {n} notes over {times[i - 1] - times[run_start]}"))
        run_start = i
    w = window_size(m)
    cap = window_cap(w)
    counts = [0] * 6
    for i in range(m):
        counts[lanes[i]] += 1
        if i >= w:
            counts[lanes[i - w]] -= 1
        if i >= w - 1 and max(counts) > cap:
            faults.append((i, f"window share {max(counts)}/{w}"))
    return faults


def assign_lanes(rng, times, contexts, quota, locked):
    """Lanes for the notes at `times`: exactly `quota` per lane, the entries
    in `locked` (0-based: lane) as stated, and the lane rules kept. Figures
    follow each note's musical context. Raises RuntimeError if stuck."""
    m = len(times)
    w = window_size(m)
    cap = window_cap(w)
    share = [q / m for q in quota]
    left = list(quota)
    for lane in locked.values():
        left[lane - 1] -= 1
    lanes = [0] * m
    motif = None
    renew = 0
    run_len, run_start = 0, 0
    win = [0] * 6

    def can_take(i, lane, prev):
        if i in locked:
            return True
        if i and lane == prev:
            if times[i] - times[i - 1] < SAME_LANE_MIN_GAP:
                return False
            if run_len + 1 > MAX_RUN_NOTES or times[i] - times[run_start] > MAX_RUN_UNITS:
                return False
        if win[lane] + 1 > cap:
            return False
        # Keep room for the lanes that later locked entries take.
        return True

    for i in range(m):
        prev = lanes[i - 1] if i else 3
        ctx = contexts[i]
        if i in locked:
            lane = locked[i]
        else:
            if motif is None or ctx["phrase_start"] or i >= renew:
                motif = pick_motif(rng, ctx, prev)
                renew = i + rng.randint(4, 8)
                pref = motif.a if motif.a != prev or motif.kind == "pivot" else motif.next(prev)
            else:
                pref = motif.next(prev)
            if ctx["accent"] and ctx["kind"] in ("chorus", "drop") and i:
                pref = prev + 3 if prev <= 2 else prev - 3 if prev >= 4 else rng.choice([1, 5])
            if ctx["double"]:
                pref = prev + rng.choice([2, 3]) if prev <= 2 else prev - rng.choice([2, 3]) \
                    if prev >= 4 else rng.choice([1, 5])
            remaining = m - i
            best, best_score = None, None
            for lane in range(1, 6):
                if left[lane - 1] <= 0 or not can_take(i, lane, prev):
                    continue
                behind = left[lane - 1] - remaining * share[lane - 1]
                score = abs(lane - pref) - 0.22 * behind + rng.random() * 0.3
                if best_score is None or score < best_score:
                    best, best_score = lane, score
            if best is None:
                options = [l for l in range(1, 6) if can_take(i, l, prev)] or [
                    l for l in range(1, 6) if l != prev]
                best = max(options, key=lambda l: left[l - 1])
            lane = best
            left[lane - 1] -= 1
        lanes[i] = lane
        if i and lane == prev:
            run_len += 1
        else:
            run_len, run_start = 1, i
        win[lane] += 1
        if i >= w - 1:
            win[lanes[i - w + 1]] -= 1
    repair(rng, times, lanes, quota, locked)
    faults = lane_faults(times, lanes)
    if faults:
        raise RuntimeError(f"lane rules broken: {faults[:3]}")
    return lanes


def repair(rng, times, lanes, quota, locked):
    """Moves notes between lanes until the counts are exact, never breaking a
    lane rule."""
    m = len(lanes)
    w = window_size(m)
    cap = window_cap(w)

    def fits(i, lane):
        if i > 0 and lanes[i - 1] == lane and times[i] - times[i - 1] < SAME_LANE_MIN_GAP:
            return False
        if i + 1 < m and lanes[i + 1] == lane and times[i + 1] - times[i] < SAME_LANE_MIN_GAP:
            return False
        a = i
        while a > 0 and lanes[a - 1] == lane:
            a -= 1
        b = i
        while b + 1 < m and lanes[b + 1] == lane:
            b += 1
        if b - a + 1 > MAX_RUN_NOTES or times[b] - times[a] > MAX_RUN_UNITS:
            return False
        lo, hi = max(0, i - w + 1), min(m, i + w)
        seg = [1 if lanes[j] == lane else 0 for j in range(lo, hi)]
        run = sum(seg[:w])
        if run + 1 > cap:
            return False
        for k in range(w, len(seg)):
            run += seg[k] - seg[k - w]
            if run + 1 > cap:
                return False
        return True

    counts = [lanes.count(l) for l in range(1, 6)]
    order = list(range(m))
    rng.shuffle(order)
    while counts != list(quota):
        over = [l for l in range(1, 6) if counts[l - 1] > quota[l - 1]]
        under = [l for l in range(1, 6) if counts[l - 1] < quota[l - 1]]
        moved = False
        for lo in over:
            for lu in sorted(under, key=lambda l: abs(l - lo)):
                for i in order:
                    if lanes[i] == lo and i not in locked and fits(i, lu):
                        lanes[i] = lu
                        counts[lo - 1] -= 1
                        counts[lu - 1] += 1
                        moved = True
                        break
                if moved:
                    break
            if moved:
                break
        if not moved:
            raise RuntimeError("lane quotas cannot be met")


# ---------------------------------------------------------------- plans


def section_at(sections, t):
    for s in sections:
        if s["start"] <= t < s["end"]:
            return s
    return sections[-1]


def contexts_for(times, sections, beat, slot):
    """What the music does at each note: its section, whether it falls on a
    bar's accent, opens a phrase, or doubles the note before it."""
    gaps = [b - a for a, b in zip(times, times[1:])]
    typical = sorted(gaps)[len(gaps) // 2] if gaps else slot
    bar = 4 * beat
    out = []
    for i, t in enumerate(times):
        gap = t - times[i - 1] if i else 10 ** 6
        out.append(dict(
            kind=section_at(sections, t)["kind"],
            accent=t % bar == 0,
            phrase_start=gap >= 2 * max(typical, slot) + 1,
            fast=gap <= max(6, slot // 2) if i else False,
            double=gap <= 2 if i else False))
    return out


def derive_plan(times, closing, beat, slot, form="given"):
    """A plan for a chart whose times are given: eight-bar sections whose
    intensity is their note density; the one with the longest wait is the
    break, the densest are choruses."""
    bar = 4 * beat
    span = 8 * bar
    end = closing
    starts = list(range(0, end, span))
    dens = []
    for a in starts:
        n = sum(1 for t in times if a <= t < a + span)
        dens.append(n / (min(a + span, end) - a))
    top = max(dens) or 1
    gaps = [(b - a, a) for a, b in zip(times, times[1:])]
    longest_at = max(gaps)[1] if gaps else -1
    sections = []
    for k, a in enumerate(starts):
        rel = dens[k] / top
        if k == 0 and times[0] >= a + span // 2:
            kind = "intro"
        elif a <= longest_at < a + span and max(gaps)[0] > 4 * beat:
            kind = "brk"
        elif k == len(starts) - 1:
            kind = "outro"
        elif rel >= 0.85:
            kind = "chorus"
        else:
            kind = "verse"
        sections.append(dict(kind=kind, start=a, end=min(a + span, end) if k + 1 < len(starts)
                             else end, intensity=max(0.05, rel)))
    return dict(beat=beat, slot=slot, form=form, sections=sections)


def tempo_bpm(beat_units):
    """The band's tempo for a beat: folded into 67 to 200 beats a minute."""
    b = beat_units
    while b < 18:
        b *= 2
    while b > 54:
        b /= 2
    return round(3600 / b, 3)


def choose_grid(rng, mean_gap, taken):
    """A beat and grid slot for a chart of this mean gap: the slot short
    enough that its choruses fit, the tempo one the album has not used."""
    top = max(4, min(20, int(mean_gap / 1.4)))
    options = []
    for slot in list(range(top, 3, -1)) + [top + 1]:
        for per_beat in (4, 3, 2, 6, 8):
            beat = slot * per_beat
            if not 18 <= beat <= 54:
                continue
            if tempo_bpm(beat) in taken:
                continue
            options.append((slot, per_beat, beat))
    options = options[:3]
    if not options:
        raise RuntimeError(f"no tempo left for mean gap {mean_gap:.2f} beside {sorted(taken)}")
    slot, per_beat, beat = options[rng.randrange(len(options))]
    return slot, per_beat, beat


def plan_free(fn, entries, mean_gap, form, grid):
    slot, per_beat, beat = grid
    bar = 4 * beat
    notes = entries - 1
    total_bars = max(8, round(notes * mean_gap / bar))
    shape = FORMS[form]
    weight = sum(w for _, w in shape)
    raw = [w * (total_bars - 1) / weight for _, w in shape]  # bar 0 counts in
    bars = [max(1, int(x)) for x in raw]
    rest = total_bars - 1 - sum(bars)
    order = sorted(range(len(raw)), key=lambda k: raw[k] - int(raw[k]), reverse=True)
    k = 0
    while rest > 0:
        bars[order[k % len(order)]] += 1
        rest -= 1
        k += 1
    while rest < 0:
        j = max(range(len(bars)), key=lambda k: bars[k])
        bars[j] -= 1
        rest += 1
    sections = []
    at = 0
    for (kind, _), n in zip(shape, bars):
        length = n * bar + (bar if not sections else 0)
        sections.append(dict(kind=kind, start=at, end=at + length, intensity=INTENSITY[kind]))
        at += length
    return dict(beat=beat, slot=slot, per_beat=per_beat, form=form, sections=sections)


def bar_rhythm(rng, slots, per_beat, k, slot):
    """k onsets (slot indices) in a bar, accents first: downbeat, beats, off
    beats, then the rest, with some shuffle for syncopation."""
    if k >= slots:
        return list(range(slots))
    weight = []
    for s in range(slots):
        if s == 0:
            w = 4.0
        elif s % per_beat == 0:
            w = 2.2 if (s // per_beat) % 2 == 0 else 1.8
        elif per_beat % 2 == 0 and s % (per_beat // 2) == 0:
            w = 1.2
        else:
            w = 0.6
        weight.append(w * (0.6 + 0.8 * rng.random()))
    chosen = sorted(range(slots), key=lambda s: -weight[s])[:k]
    return sorted(chosen)


def make_free(level, album, fn, rating, entries, mean_gap, form, grid):
    for attempt in range(200):
        rng = random.Random(f"{SEED}:{fn}:{attempt}")
        plan = plan_free(fn, entries, mean_gap, form, grid)
        beat, slot, per_beat = plan["beat"], plan["slot"], plan["per_beat"]
        bar = 4 * beat
        slots = 4 * per_beat
        notes = entries - 1
        # Notes per bar from the intensities, summing exactly to the chart's notes.
        bar_kind = []
        for s in plan["sections"]:
            for a in range(s["start"], s["end"], bar):
                bar_kind.append((a, s))
        bar_kind = bar_kind[1:]  # the count-in bar stays silent
        weights = [s["intensity"] for _, s in bar_kind]
        scale = notes / sum(weights)
        raw = [w * scale for w in weights]
        counts = [min(slots, int(x)) for x in raw]
        rest = notes - sum(counts)
        order = sorted(range(len(raw)), key=lambda k: raw[k] - int(raw[k]), reverse=True)
        k = 0
        guard = 0
        while rest > 0 and guard < 100000:
            j = order[k % len(order)]
            if counts[j] < slots:
                counts[j] += 1
                rest -= 1
            k += 1
            guard += 1
        if rest:
            continue
        times, doubles = [], set()
        for (a, s), c in zip(bar_kind, counts):
            onsets = bar_rhythm(rng, slots, per_beat, c, slot)
            for o in onsets:
                times.append(a + o * slot)
            # A chord on the downbeat of a loud bar: the second note one unit on.
            if rating >= 4 and s["kind"] in ("chorus", "drop") and c >= 3 and \
                    0 in onsets and 1 in onsets and rng.random() < 0.35:
                second = times.index(a + slot)
                times[second] = a + 1
                doubles.add(a + 1)
        times.sort()
        if len(times) != notes or len(set(times)) != notes:
            continue
        contexts = contexts_for(times, plan["sections"], beat, slot)
        for c, t in zip(contexts, times):
            c["double"] = t in doubles
        m = notes
        share = [0.13, 0.22, 0.27, 0.21, 0.17]
        jitter = [s * rng.uniform(0.9, 1.1) for s in share]
        quota = [int(m * s / sum(jitter)) for s in jitter]
        quota[2] += m - sum(quota)
        try:
            lanes = assign_lanes(rng, times, contexts, quota, {})
        except RuntimeError:
            continue
        closing = (times[-1] // bar + 2) * bar
        plan["sections"][-1]["end"] = max(plan["sections"][-1]["end"], closing)
        times.append(closing)
        lanes.append(6)
        return times, lanes, plan, attempt
    raise RuntimeError(f"no chart for {fn}")


def make_given(fn, times_all):
    fig = GIVEN[fn]
    times = times_all[:-1]
    closing = times_all[-1]
    plan = derive_plan(times, closing, fig["beat"], fig["slot"])
    plan["per_beat"] = fig["beat"] // fig["slot"]
    contexts = contexts_for(times, plan["sections"], fig["beat"], fig["slot"])
    locked = {i - 1: l for i, l in fig["locked"].items()}
    for attempt in range(200):
        rng = random.Random(f"{SEED}:{fn}:lanes:{attempt}")
        try:
            lanes = assign_lanes(rng, times, contexts, fig["lanes"], locked)
        except RuntimeError:
            continue
        return times + [closing], lanes + [6], plan, attempt
    raise RuntimeError(f"no lanes for {fn}")


# ---------------------------------------------------------------- recordings


def read_recording(path):
    """The entries of a recorder file: (index, lane code, step count) by index."""
    lanes, counts = {}, {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            m = re.match(r'^(Nota_|Alarm_)\[(\d+)\]\s*=\s*"?([-0-9.]+)"?$', line)
            if not m:
                continue
            target = lanes if m.group(1) == "Nota_" else counts
            target[int(m.group(2))] = float(m.group(3))
    n = 0
    while n + 1 in lanes and n + 1 in counts:
        n += 1
    return [(i, int(round(lanes[i])), int(round(counts[i]))) for i in range(1, n + 1)]


def rebase(entries):
    """Step counts restart at 0 after each save; each later stretch is moved
    on so that it starts right after the one before."""
    out, offset, last_raw, last = [], 0, None, 0
    for _, lane, count in entries:
        if last_raw is not None and count <= last_raw:
            offset = last
        t = count + offset
        out.append((t, lane))
        last_raw, last = count, t
    return out


def close_chart(entries):
    """One closing marker, at the end: markers tapped in between are dropped,
    and a missing one is placed a second after the last note."""
    notes = [(t, l) for t, l in entries if l != 6]
    marks = [t for t, l in entries if l == 6]
    if not notes:
        raise ValueError("the recording holds no notes")
    end = marks[-1] if marks and marks[-1] > notes[-1][0] else notes[-1][0] + 60
    return notes + [(end, 6)]


def import_recording(path, level, charts_dir):
    if level not in FN_OF_LEVEL:
        raise ValueError(f"level {level} is not one of 1 to 40")
    fn = FN_OF_LEVEL[level]
    want = next(e for lv, _, _, _, e in CATALOGUE if lv == level)
    raw = read_recording(path)
    if not raw:
        raise ValueError(f"{path} holds no recorder entries")
    bad = [i for i, lane, _ in raw if not 1 <= lane <= 6]
    if bad:
        raise ValueError(f"entry {bad[0]} has lane code outside 1 to 6")
    chart = close_chart(rebase(raw))
    if len(chart) != want:
        raise ValueError(f"level {level} takes {want} entries with its closing marker; "
                         f"the recording gives {len(chart)} ({len(chart) - 1} notes)")
    times = [t for t, _ in chart]
    lanes = [l for _, l in chart]
    beat, slot = level_grid(level)
    header = IMPORTED + f"// Song grid: beat {beat} slot {slot}\n"
    write(os.path.join(charts_dir, f"{fn}.cpp"), chart_source(fn, times, lanes, header))
    return fn, len(chart)


def level_grid(level):
    """The beat and grid slot the level's song has now, which its recording
    was tapped to; 120 beats a minute in eighths if the index says nothing."""
    fn = FN_OF_LEVEL[level]
    try:
        with open(os.path.join(OUT_DIR, "chart_index.cpp"), encoding="utf-8") as f:
            m = re.search(r"\{" + fn + r", (\d+), (\d+),", f.read())
        if m:
            return int(m.group(1)), int(m.group(2))
    except OSError:
        pass
    return 30, 15


def read_chart_file(path):
    with open(path, encoding="utf-8") as f:
        src = f.read()
    pairs = [(int(a), int(b)) for a, b in re.findall(r"\{(\d+), (\d)\},", src)]
    return [t for t, _ in pairs], [l for _, l in pairs], src.startswith(IMPORTED)


# ---------------------------------------------------------------- output

HEADER = "// Written by tools/chartgen/chartgen.py; edit the generator, not this file.\n"
IMPORTED = "// Imported by tools/chartgen/chartgen.py from a recording; it keeps the taps.\n"


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def chart_source(fn, times, lanes, header=HEADER):
    pairs = [f"{{{t}, {l}}}," for t, l in zip(times, lanes)]
    lines, line = [], "   "
    for p in pairs:
        if len(line) + 1 + len(p) > 100:
            lines.append(line)
            line = "   "
        line += " " + p
    lines.append(line)
    body = "\n".join(lines)
    return (f"{header}#include \"charts/chart_fill.h\"\n#include \"charts/charts.h\"\n\n"
            f"namespace zv {{\n\nnamespace {{\n\n"
            f"// {{time, lane}}; lane 6 is the closing marker.\n"
            f"// clang-format off\n"
            f"constexpr ChartEntry kEntries[] = {{\n{body}\n}};\n"
            f"// clang-format on\n\n}}  // namespace\n\n"
            f"void {fn}(Chart& c) {{ fill_chart(c, kEntries); }}\n\n}}  // namespace zv\n")


def charts_header():
    decls = "\n".join(f"void {fn}(Chart& c);" for _, _, fn, _, _ in CATALOGUE)
    kinds = ", ".join(k.capitalize() for k in KINDS)
    return (f"#pragma once\n{HEADER}// The forty chart functions, one per level, a lookup by level, and each\n"
            "// song's plan: the sections that both its chart and its music follow.\n"
            "#include <span>\n\n#include \"level/chart.h\"\n\nnamespace zv {\n\n"
            f"{decls}\n\n"
            "using ChartFn = void (*)(Chart&);\n\n"
            "// The chart function of a level 1..40; nullptr for any other level.\n"
            "ChartFn chart_function_for_level(int level);\n\n"
            "// Time units per beat of a level's song (1..40; 0 for any other level).\n"
            "// Chart notes fall on this beat grid counted from time 0.\n"
            "int chart_beat_units(int level);\n\n"
            f"enum class SectionKind {{ {kinds} }};\n\n"
            "struct SongSection {\n    SectionKind kind;\n"
            "    int start;      // time units, from the music's start\n"
            "    int end;        // exclusive; the last section reaches the closing marker\n"
            "    int intensity;  // percent of a chorus's density\n};\n\n"
            "struct SongPlan {\n    int beat_units = 0;  // time units per beat; 4 beats a bar\n"
            "    int slot_units = 0;  // the chart's grid step\n"
            "    const char* form = \"\";\n    std::span<const SongSection> sections;\n};\n\n"
            "// A level's song plan (1..40); an empty plan for any other level.\n"
            "SongPlan song_plan_for_level(int level);\n\n}  // namespace zv\n")


def index_source(plans):
    rows = "\n".join(f"    {{{fn}, {plans[fn]['beat']}, {plans[fn]['slot']}, \"{plans[fn]['form']}\", "
                     f"kSections{level}}},"
                     for level, _, fn, _, _ in CATALOGUE)
    kind_name = {k: k.capitalize() for k in KINDS}
    kind_name["brk"] = "Break"
    tables = []
    for level, _, fn, _, _ in CATALOGUE:
        secs = ", ".join(
            f"{{SectionKind::{kind_name[s['kind']]}, {s['start']}, {s['end']}, "
            f"{int(round(100 * s['intensity']))}}}" for s in plans[fn]["sections"])
        tables.append(f"constexpr SongSection kSections{level}[] = {{{secs}}};")
    table_text = "\n".join(tables)
    return (f"{HEADER}#include <array>\n\n#include \"charts/charts.h\"\n\nnamespace zv {{\n\n"
            "namespace {\n\n"
            "// clang-format off\n"
            f"{table_text}\n"
            "// clang-format on\n\n"
            "struct LevelChart {\n    ChartFn fn;\n    int beat_units;\n    int slot_units;\n"
            "    const char* form;\n    std::span<const SongSection> sections;\n};\n\n"
            f"const std::array<LevelChart, 40> kLevels = {{{{\n{rows}\n}}}};\n\n"
            "bool in_range(int level) { return level >= 1 && level <= 40; }\n\n"
            "}  // namespace\n\n"
            "ChartFn chart_function_for_level(int level) {\n"
            "    return in_range(level) ? kLevels[level - 1].fn : nullptr;\n}\n\n"
            "int chart_beat_units(int level) { return in_range(level) ? kLevels[level - 1].beat_units : 0; }\n\n"
            "SongPlan song_plan_for_level(int level) {\n"
            "    if (!in_range(level)) return {};\n"
            "    const LevelChart& l = kLevels[level - 1];\n"
            "    return {l.beat_units, l.slot_units, l.form, l.sections};\n}\n\n"
            "}  // namespace zv\n")


def mean_density(times):
    notes = times[:-1]
    return (len(notes) - 1) / ((notes[-1] - notes[0]) / 60)


def ten_second_variation(times):
    notes = times[:-1]
    counts = []
    a = notes[0]
    while a + 600 <= notes[-1]:
        counts.append(sum(1 for t in notes if a <= t < a + 600))
        a += 600
    mean = sum(counts) / len(counts)
    var = sum((c - mean) ** 2 for c in counts) / len(counts)
    return math.sqrt(var) / mean


def generate():
    os.makedirs(OUT_DIR, exist_ok=True)
    with open(GIVEN_TIMES, encoding="utf-8") as f:
        given = json.load(f)
    ours = [row for row in CATALOGUE if row[2] not in given]
    ours.sort(key=lambda r: (r[3], r[0]))
    # Same-rating densities of the given charts, which ours keep clear of.
    given_density = {}
    for level, album, fn, rating, entries in CATALOGUE:
        if fn in given:
            given_density.setdefault(rating, []).append(mean_density(given[fn]))
    mean_gaps = {}
    gap = EASIEST_MEAN_GAP
    for k, (level, album, fn, rating, entries) in enumerate(ours):
        if k:
            gap /= DENSER_STEP
        while any(abs(60 / gap - d) / d < 0.04 for d in given_density.get(rating, [])):
            gap /= 1.012
        mean_gaps[fn] = gap
    tempi = {}
    plans = {}
    results = {}
    for level, album, fn, rating, entries in CATALOGUE:
        if fn in given:
            plans[fn] = None
    # Given songs hold their tempi first.
    for level, album, fn, rating, entries in CATALOGUE:
        if fn not in given:
            continue
        times, lanes, plan, attempt = make_given(fn, given[fn])
        tempi.setdefault(album, set()).add(tempo_bpm(plan["beat"]))
        plans[fn] = plan
        results[fn] = (times, lanes, attempt)
    # Forms go round in level order; tempi are chosen densest chart first,
    # since the densest need the fine grids that few tempi give.
    forms, grids = {}, {}
    for level, album, fn, rating, entries in CATALOGUE:
        if fn not in results:
            forms[fn] = FORM_ORDER[len(forms) % len(FORM_ORDER)]
    for level, album, fn, rating, entries in sorted(CATALOGUE, key=lambda r: mean_gaps.get(r[2], 0)):
        if fn in results:
            continue
        taken = tempi.setdefault(album, set())
        grids[fn] = choose_grid(random.Random(f"{SEED}:{fn}:grid"), mean_gaps[fn], taken)
        taken.add(tempo_bpm(grids[fn][2]))
    # Then easiest first, each chart denser than the one before and clear of
    # every other chart of its rating by 3% and more: bars are whole, so the
    # mean gap aimed at is nudged until the chart as built keeps clear.
    before = None  # (rating, density) of the previous of ours
    for level, album, fn, rating, entries in ours:
        if fn in results:
            continue
        gap = mean_gaps[fn]
        for _ in range(60):
            times, lanes, plan, attempt = make_free(level, album, fn, rating, entries, gap,
                                                    forms[fn], grids[fn])
            d = mean_density(times)
            clear = all(abs(d - g) / g >= 0.033 for g in given_density.get(rating, []))
            if before is not None:
                need = before[1] * (1.033 if before[0] == rating else 1.004)
                clear = clear and d >= need
            if clear:
                break
            gap /= 1.006
        else:
            raise RuntimeError(f"{fn}: no density clear of its rating's")
        before = (rating, d)
        plans[fn] = plan
        results[fn] = (times, lanes, attempt)
    # Imported charts take the place of ours as they were recorded; ours are
    # built all the same, so that an import leaves every other chart as it was.
    for level, album, fn, rating, entries in CATALOGUE:
        path = os.path.join(OUT_DIR, f"{fn}.cpp")
        if fn in given or not os.path.exists(path) or not read_chart_file(path)[2]:
            continue
        times, lanes, _ = read_chart_file(path)
        with open(path, encoding="utf-8") as f:
            m = re.search(r"// Song grid: beat (\d+) slot (\d+)", f.read())
        beat, slot = (int(m.group(1)), int(m.group(2))) if m else (plans[fn]["beat"],
                                                                   plans[fn]["slot"])
        plans[fn] = derive_plan(times[:-1], times[-1], beat, slot, "recorded")
        results[fn] = (times, lanes, -1)
    for level, album, fn, rating, entries in CATALOGUE:
        times, lanes, attempt = results[fn]
        plan = plans[fn]
        assert len(times) == entries, (fn, len(times), entries)
        print(f"{level:2} {fn:26} r{rating:<2} N={entries:4} {plan['form']:12} "
              f"{tempo_bpm(plan['beat']):7.2f} bpm slot={plan['slot']:2} "
              f"{mean_density(times):5.2f}/s cv={ten_second_variation(times):.2f} "
              f"(attempt {attempt})")
        if attempt >= 0:
            write(os.path.join(OUT_DIR, f"{fn}.cpp"), chart_source(fn, times, lanes))
    write(os.path.join(OUT_DIR, "charts.h"), charts_header())
    write(os.path.join(OUT_DIR, "chart_index.cpp"), index_source(plans))
    return 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "import":
        args = argv[2:]
        level, charts_dir, path = None, OUT_DIR, None
        i = 0
        while i < len(args):
            if args[i] == "--level" and i + 1 < len(args):
                level = int(args[i + 1])
                i += 2
            elif args[i] == "--charts-dir" and i + 1 < len(args):
                charts_dir = args[i + 1]
                i += 2
            else:
                path = args[i]
                i += 1
        if path is None or level is None:
            print("usage: chartgen.py import RECORDING --level N [--charts-dir DIR]",
                  file=sys.stderr)
            return 2
        try:
            fn, n = import_recording(path, level, charts_dir)
        except (OSError, ValueError) as e:
            print(f"chartgen: {e}", file=sys.stderr)
            return 1
        print(f"chartgen: level {level} ({fn}) now holds the recording's {n} entries")
        return 0
    if len(argv) > 1:
        print("usage: chartgen.py [import RECORDING --level N [--charts-dir DIR]]",
              file=sys.stderr)
        return 2
    return generate()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
