#!/usr/bin/env python3
"""Writes the forty song charts into src/charts/, once.

    python3 tools/chartgen/chartgen.py

Standard library only and deterministic (fixed seed): running it again
rewrites the same files. The output is committed and checked by the tests
in tests/charts/.

Every chart lives on its song's beat grid (whole time units, 60 units per
second): phrases of rhythmic cells, separated by rests, with a few ornaments
(grace notes, one-unit doubles) off the grid. Ten charts must match given
figures exactly; they are built by the same means and then fitted: rest
lengths absorb the difference in length, and the notes that the figures
force off the grid (first entries, the last note, the longest break) are
the only ones that leave it.
"""

import os
import random
import sys

SEED = 7291

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_DIR = os.path.join(ROOT, "src", "charts")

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

# Successive notes closer than this never share a lane: a player cannot fire
# the same lane twice that fast.
SAME_LANE_MIN_GAP = 5

# The ten charts whose figures are fixed. Gap indices count from 0: gap j lies
# between entries j + 1 and j + 2.
#   g: the common gap (a beat subdivision); beat: time units per beat;
#   grid: every on-grid note time is a multiple of it;
#   intro: fixed gaps from the first entry to the first on-grid note;
#   breaks: {gap index: gaps} placed there (the longest break and the note
#           that brings the song back onto the grid);
#   splits: (gap value, parts, count): ornaments that split a plain gap;
#   cbar: mean gap aimed at inside phrases; rests: (shortest, longest).
FIXED = {
    "Rise_Up_Tab": dict(
        first=192, last=9755, closing=10015, lanes=(60, 115, 143, 100, 71),
        gmin=5, gmed=19, gmax=101, ones=0,
        g=19, beat=38, grid=19, intro=[18, 18], breaks={240: [101, 13]},
        splits=[(19, [14, 5], 2)], cbar=17.0, rests=(38, 76),
        locked={1: 3, 2: 4, 3: 3, 489: 2}),
    "Digital_Descent_Tab": dict(
        first=7, last=15670, closing=16131, lanes=(100, 179, 198, 171, 103),
        gmin=1, gmed=14, gmax=494, ones=2,
        g=14, beat=28, grid=7, intro=[221, 229, 226, 227], breaks={332: [494, 10]},
        splits=[(14, [1, 13], 2)], cbar=16.0, rests=(28, 84), locked={}),
    "Reanimation_Tab": dict(
        first=150, last=9043, closing=9159, lanes=(77, 142, 180, 143, 138),
        gmin=2, gmed=10, gmax=98, ones=0,
        g=10, beat=20, grid=10, intro=[], breaks={340: [98, 2]},
        splits=[], cbar=11.5, rests=(20, 80), locked={}),
    "Spagheti_On_The_Side_Tab": dict(
        first=101, last=9823, closing=9986, lanes=(84, 181, 243, 157, 125),
        gmin=1, gmed=10, gmax=99, ones=8,
        g=10, beat=20, grid=10, intro=[9], breaks={400: [99, 1]},
        splits=[(10, [1, 9], 7)], cbar=11.0, rests=(20, 80), locked={}),
    "Ultrasonic_Tab": dict(
        first=7, last=10434, closing=10594, lanes=(150, 124, 207, 211, 183),
        gmin=3, gmed=12, gmax=48, ones=0,
        g=12, beat=24, grid=6, intro=[5], breaks={},
        splits=[(6, [3, 3], 3)], cbar=10.0, rests=(24, 48), locked={}),
    "Zodiac_Tab": dict(
        first=301, last=14110, closing=14244, lanes=(80, 201, 277, 268, 157),
        gmin=2, gmed=11, gmax=180, ones=0,
        g=11, beat=22, grid=11, intro=[12, 9, 30], breaks={102: [180, 7]},
        splits=[(11, [9, 2], 2)], cbar=10.5, rests=(22, 88),
        locked={1: 3, 2: 3, 3: 3, 983: 4}),
    "Forzaken_Neon_Tab": dict(
        first=255, last=8901, closing=9239, lanes=(145, 272, 238, 175, 160),
        gmin=1, gmed=7, gmax=239, ones=6,
        g=7, beat=28, grid=7, intro=[25], breaks={322: [239, 6]},
        splits=[(7, [1, 6], 6)], cbar=8.0, rests=(14, 56), locked={}),
    "Subsonic_Tab": dict(
        first=7, last=10534, closing=10640, lanes=(98, 246, 318, 239, 210),
        gmin=1, gmed=9, gmax=29, ones=10,
        g=9, beat=36, grid=9, intro=[29], breaks={},
        splits=[(9, [1, 8], 10)], cbar=9.3, rests=(18, 27), locked={}),
    "Artificial_Ascent_Tab": dict(
        first=13, last=14846, closing=14939, lanes=(212, 297, 290, 206, 167),
        gmin=1, gmed=9, gmax=162, ones=5,
        g=9, beat=36, grid=9, intro=[23], breaks={683: [162]},
        splits=[(9, [1, 8], 5)], cbar=10.5, rests=(18, 108), locked={}),
    "Eighto_Tab": dict(
        first=15, last=14254, closing=14351, lanes=(115, 350, 363, 247, 205),
        gmin=1, gmed=8, gmax=91, ones=8,
        g=8, beat=32, grid=8, intro=[17], breaks={583: [91, 5]},
        splits=[(8, [1, 7], 8)], cbar=9.5, rests=(16, 88), locked={}),
}

# Facts beyond the table rows that a fixed chart must keep.
LONGEST_AT = {  # function: gap index of its one longest gap
    "Digital_Descent_Tab": 332,
    "Zodiac_Tab": 102,
    "Forzaken_Neon_Tab": 322,
    "Subsonic_Tab": 0,
    "Artificial_Ascent_Tab": 683,
    "Eighto_Tab": 583,
}
DIGITAL_DESCENT_INTRO = (221, 229)  # its first four gaps lie within this
ALBUM12_GAP_CAP = 101  # outside Digital Descent, albums 1 and 2 never wait longer

# The thirty other charts: common gap by difficulty rating (denser as it
# rises, like the ten above) and the mean gap aimed at.
FREE_G = {1: [18], 2: [16, 15], 3: [12, 13], 4: [12, 11], 5: [11, 10], 6: [10, 9],
          7: [9, 8], 8: [8], 9: [7], 10: [6], 11: [5]}
FREE_MEAN = {1: 19.5, 2: 17.0, 3: 13.5, 4: 12.5, 5: 11.6, 6: 10.8, 7: 9.8, 8: 9.0,
             9: 8.0, 10: 6.8, 11: 5.9}
# Centre-heavy lane shares, as in the ten fixed charts.
LANE_SHARE = (0.12, 0.23, 0.27, 0.21, 0.17)


def beat_for(g):
    """Time units per beat for a common gap: eighths if the tempo stays at or
    under 180 beats a minute, else sixteenths."""
    return 2 * g if 3600 / (2 * g) <= 180 else 4 * g


def cell_library(g, allow_short):
    """Rhythmic cells as lists of gaps, each summing to a multiple of g, with
    a tilt: -1 shorter than g, 0 even, +1 longer."""
    lo, hi = g - g // 2, g // 2  # a split beat; uneven when g is odd
    cells = [
        ([g, g], 0, 6.0),
        ([g, g, g, g], 0, 4.0),
        ([2 * g], 1, 2.0),
        ([2 * g, g, g], 1, 2.0),
        ([g, g, 2 * g], 1, 2.0),
        ([3 * g, g], 1, 1.0),
        ([2 * g, 2 * g], 1, 1.0),
    ]
    if allow_short:
        cells += [
            ([lo, hi], -1, 2.0),
            ([lo, hi, g], -1, 2.0),
            ([g, lo, hi], -1, 2.0),
            ([lo, hi, lo, hi], -1, 1.0),
        ]
    return cells


def cell_weights(cells, lam):
    return [w * (lam ** -tilt) for _, tilt, w in cells]


def cell_mean(cells, lam):
    ws = cell_weights(cells, lam)
    total = sum(w * sum(c) for (c, _, _), w in zip(cells, ws))
    count = sum(w * len(c) for (c, _, _), w in zip(cells, ws))
    return total / count


def solve_lambda(cells, target):
    lo, hi = 1e-3, 1e3  # larger lambda favours short cells
    for _ in range(80):
        mid = (lo * hi) ** 0.5
        if cell_mean(cells, mid) > target:
            lo = mid
        else:
            hi = mid
    return (lo * hi) ** 0.5


def pick(rng, items, weights):
    r = rng.random() * sum(weights)
    for item, w in zip(items, weights):
        r -= w
        if r <= 0:
            return item
    return items[-1]


def gen_segment(rng, length, cells, weights, phrase_len, rests, beat, g):
    """Phrases of cells separated by rests, exactly `length` gaps, starting
    and ending inside a phrase. Returns (gaps, kinds)."""
    gaps, kinds = [], []
    first = True
    while len(gaps) < length:
        left = length - len(gaps)
        if not first and left >= 2:
            choices = [r for r in range(rests[0], rests[1] + 1, beat)] or [rests[0]]
            gaps.append(rng.choice(choices))
            kinds.append("rest")
            left -= 1
        first = False
        target = rng.randint(*phrase_len)
        taken = 0
        while taken < target and left > 0:
            fit = [(i, c) for i, (c, _, _) in enumerate(cells) if len(c) <= left]
            i = pick(rng, [i for i, _ in fit], [weights[i] for i, _ in fit])
            cell = cells[i][0]
            gaps += cell
            kinds += ["cell"] * len(cell)
            taken += len(cell)
            left -= len(cell)
    return gaps, kinds


def apply_splits(rng, gaps, kinds, splits):
    """Splits plain gaps into ornaments (grace notes, doubles). False if a
    segment has no plain gap of the needed length left."""
    for value, parts, count in splits:
        for _ in range(count):
            spots = [i for i, (v, k) in enumerate(zip(gaps, kinds))
                     if v == value and k == "cell"
                     and (i == 0 or kinds[i - 1] == "cell")
                     and (i + 1 == len(kinds) or kinds[i + 1] == "cell")]
            if not spots:
                return False
            i = rng.choice(spots)
            gaps[i:i + 1] = parts
            kinds[i:i + 1] = ["orn"] * len(parts)
    return True


def fit_rests(rng, gaps, kinds, total, rests, beat, step):
    """Lengthens or shortens rests (by beats, then by grid steps) until the
    gaps sum to `total`. Returns False if the rests cannot absorb it."""
    idx = [i for i, k in enumerate(kinds) if k == "rest"]
    diff = total - sum(gaps)
    if diff % step:
        return False
    for unit in (beat, step):
        stuck = 0
        while abs(diff) >= unit and stuck < 4 * len(idx) + 10:
            i = rng.choice(idx)
            d = unit if diff > 0 else -unit
            if rests[0] <= gaps[i] + d <= rests[1]:
                gaps[i] += d
                diff -= d
                stuck = 0
            else:
                stuck += 1
    return diff == 0


def median(values):
    s = sorted(values)
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


# ---------------------------------------------------------------- lanes


def chord_partner(rng, lane):
    if lane == 3:
        return rng.choice([1, 5])
    return lane + rng.choice([2, 3]) if lane <= 2 else lane - rng.choice([2, 3])


class Motif:
    """A phrase's lane shape: stairs, trills, a pivot or small free steps."""

    def __init__(self, rng, start):
        self.rng = rng
        self.kind = rng.choice(["stair", "stair", "trill", "pivot", "free", "free"])
        self.dir = rng.choice([-1, 1])
        if self.kind == "pivot":
            start = min(4, max(2, start))
        self.a = start
        self.b = min(5, max(1, start + rng.choice([-2, -1, 1, 2])))
        if self.b == self.a:
            self.b = self.a + (1 if self.a < 5 else -1)
        self.k = 0

    def next(self, prev):
        self.k += 1
        if self.kind == "stair":
            n = prev + self.dir
            if not 1 <= n <= 5:
                self.dir = -self.dir
                n = prev + self.dir
            return n
        if self.kind == "trill":
            return self.b if prev == self.a else self.a
        if self.kind == "pivot":
            if self.k % 2:
                return min(5, max(1, self.a + (1 if (self.k // 2) % 2 == 0 else -1)))
            return self.a
        n = prev + self.rng.choice([-2, -1, -1, 0, 1, 1, 2])
        return 2 - n if n < 1 else 10 - n if n > 5 else n  # bounce off the edges


def assign_lanes(rng, gaps, kinds, quota, locked):
    """Lanes for m = len(gaps) + 1 notes (0-based), exactly `quota` per lane,
    no lane twice in a row across a gap under SAME_LANE_MIN_GAP."""
    m = len(gaps) + 1
    lanes = [0] * m
    left = list(quota)
    motif = None
    renew = 0
    for i in range(m):
        gap = gaps[i - 1] if i else None
        prev = lanes[i - 1] if i else 3
        if i in locked:
            lane = locked[i]
        else:
            if motif is None or kinds[i - 1] in ("rest", "break"):
                motif = Motif(rng, rng.choice([2, 3, 3, 4, 1, 5]))
                lane = motif.a
                renew = i + rng.randint(4, 8)
            elif i >= renew and gap > 1:
                # A new figure within the phrase, from where the last one ended.
                motif = Motif(rng, prev)
                lane = motif.next(prev)
                renew = i + rng.randint(4, 8)
            elif gap == 1:
                lane = chord_partner(rng, prev)
            else:
                lane = motif.next(prev)
            notes_left = m - i
            share = left[lane - 1] / notes_left if notes_left else 0
            if left[lane - 1] <= 0 or share < 0.5 * quota[lane - 1] / m:
                options = [l for l in range(1, 6) if left[l - 1] > 0] or [lane]
                lane = min(options, key=lambda l: (abs(l - lane), -left[l - 1]))
            if gap is not None and gap < SAME_LANE_MIN_GAP and lane == prev:
                options = [l for l in range(1, 6) if l != prev]
                lane = max(options, key=lambda l: (left[l - 1] - 3 * abs(l - prev)))
        lanes[i] = lane
        left[lane - 1] -= 1

    def allowed(i, lane):
        if i > 0 and gaps[i - 1] < SAME_LANE_MIN_GAP and lanes[i - 1] == lane:
            return False
        if i + 1 < m and gaps[i] < SAME_LANE_MIN_GAP and lanes[i + 1] == lane:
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
            for dist in range(1, 5):
                for lu in under:
                    if abs(lu - lo) != dist:
                        continue
                    for i in order:
                        if lanes[i] == lo and i not in locked and allowed(i, lu):
                            lanes[i] = lu
                            counts[lo - 1] -= 1
                            counts[lu - 1] += 1
                            moved = True
                            break
                    if moved:
                        break
                if moved:
                    break
            if moved:
                break
        if not moved:
            raise RuntimeError("lane quotas cannot be met")
    return lanes


# ---------------------------------------------------------------- building


def build(rng, n_entries, first, last, g, beat, grid, intro, breaks, splits,
          cbar, rests):
    """Note gaps (N - 2 of them) from `first` to `last`, or None if the rests
    cannot absorb the length this attempt came out at."""
    n_gaps = n_entries - 2
    body_start = first + sum(intro)
    assert body_start % grid == 0, "first on-grid note off the grid"
    final = g
    while final % grid != last % grid:
        final += 1
    # Segments between the intro, the breaks and the final gap.
    bounds = []
    pos = len(intro)
    for at in sorted(breaks):
        bounds.append((pos, at))
        pos = at + len(breaks[at])
    bounds.append((pos, n_gaps - 1))
    extra = {i: 0 for i in range(len(bounds))}
    seg_splits = {i: [] for i in range(len(bounds))}
    sizes = [b - a for a, b in bounds]
    for value, parts, count in splits:
        for _ in range(count):
            i = pick(rng, list(range(len(bounds))), sizes)
            seg_splits[i].append((value, parts, 1))
            extra[i] += len(parts) - 1
    # Half-gap cells only where a half stays 5 units or more.
    cells = cell_library(g, g >= 10)
    break_sum = sum(sum(v) for v in breaks.values())
    body_total = last - body_start - final - break_sum
    body_gaps = sum(sizes) - sum(extra.values())
    r_mid = (rests[0] + rests[1]) / 2
    n_rest = max(1, round((body_total - body_gaps * cbar) / (r_mid - cbar)))
    plen = max(3, round((body_gaps - n_rest) / (n_rest + len(bounds))))
    lam = solve_lambda(cells, cbar)
    weights = cell_weights(cells, lam)
    gaps = list(intro)
    kinds = ["intro"] * len(intro)
    for i, (a, b) in enumerate(bounds):
        sg, sk = gen_segment(rng, b - a - extra[i], cells, weights,
                             (max(2, plen // 2), plen + plen // 2), rests, beat, g)
        if not apply_splits(rng, sg, sk, seg_splits[i]):
            return None
        gaps += sg
        kinds += sk
        if b in breaks:
            gaps += breaks[b]
            kinds += ["break"] * len(breaks[b])
    gaps.append(final)
    kinds.append("final")
    assert len(gaps) == n_gaps
    if not fit_rests(rng, gaps, kinds, last - first, rests, beat, grid):
        return None
    return gaps, kinds


def chart_figures(times, lanes):
    notes = times[:-1]
    gaps = [b - a for a, b in zip(notes, notes[1:])]
    return dict(
        n=len(times), first=times[0], last=notes[-1], closing=times[-1],
        lanes=tuple(lanes[:-1].count(l) for l in range(1, 6)),
        gmin=min(gaps), gmed=median(gaps), gmax=max(gaps), ones=gaps.count(1),
        gaps=gaps)


def check(fn, album, entries, times, lanes, fixed):
    """Everything the tests will ask of a chart; raises on the first fault."""
    f = chart_figures(times, lanes)
    gaps = f["gaps"]
    assert f["n"] == entries, fn
    assert all(0 <= t for t in times) and all(b > a for a, b in zip(times, times[1:])), fn
    assert lanes[-1] == 6 and all(1 <= l <= 5 for l in lanes[:-1]), fn
    for i, gap in enumerate(gaps):
        if gap < SAME_LANE_MIN_GAP:
            assert lanes[i] != lanes[i + 1], (fn, i)
    if fixed is None:
        assert times[-1] >= 6000, fn
        return f
    for key in ("first", "last", "closing", "lanes", "gmin", "gmed", "gmax", "ones"):
        assert f[key] == fixed[key], (fn, key, f[key], fixed[key])
    for index, lane in fixed["locked"].items():
        assert lanes[index - 1] == lane, (fn, index)
    if fn in LONGEST_AT:
        at = LONGEST_AT[fn]
        assert all(g < gaps[at] for i, g in enumerate(gaps) if i != at), fn
    if fn == "Digital_Descent_Tab":
        lo, hi = DIGITAL_DESCENT_INTRO
        assert all(lo <= g <= hi for g in gaps[:4]) and min(gaps[:4]) == lo \
            and max(gaps[:4]) == hi, fn
        assert all(g <= ALBUM12_GAP_CAP for i, g in enumerate(gaps) if i >= 4 and i != 332)
    elif album <= 2:
        assert f["gmax"] <= ALBUM12_GAP_CAP, fn
    return f


def make_fixed(fn, album, entries):
    fig = FIXED[fn]
    for attempt in range(400):
        rng = random.Random(f"{SEED}:{fn}:{attempt}")
        built = build(rng, entries, fig["first"], fig["last"], fig["g"], fig["beat"],
                      fig["grid"], fig["intro"], fig["breaks"], fig["splits"],
                      fig["cbar"], fig["rests"])
        if built is None:
            continue
        gaps, kinds = built
        times = [fig["first"]]
        for gap in gaps:
            times.append(times[-1] + gap)
        if median(gaps) != fig["gmed"] or min(gaps) != fig["gmin"] \
                or max(gaps) != fig["gmax"] or gaps.count(1) != fig["ones"]:
            continue
        locked = {i - 1: l for i, l in fig["locked"].items()}
        try:
            lanes = assign_lanes(rng, gaps, kinds, fig["lanes"], locked)
        except RuntimeError:
            continue
        times.append(fig["closing"])
        lanes.append(6)
        check(fn, album, entries, times, lanes, fig)
        return times, lanes, fig["beat"], attempt
    raise RuntimeError(f"no fit for {fn}")


def make_free(level, fn, rating, entries):
    for attempt in range(400):
        rng = random.Random(f"{SEED}:{fn}:{attempt}")
        g = rng.choice(FREE_G[rating])
        beat = beat_for(g)
        first = beat * rng.choice([2, 4, 6, 8])
        n_gaps = entries - 2
        length = round(FREE_MEAN[rating] * n_gaps / g) * g
        last = first + length
        doubles = 0 if rating < 4 else rng.randint(rating - 2, 2 * rating)
        splits = [(g, [1, g - 1], doubles)] if doubles else []
        rests = (beat, 3 * beat)
        built = build(rng, entries, first, last, g, beat, g, [], {}, splits,
                      g * rng.uniform(1.1, 1.3), rests)
        if built is None:
            continue
        gaps, kinds = built
        times = [first]
        for gap in gaps:
            times.append(times[-1] + gap)
        m = entries - 1
        share = [s * rng.uniform(0.85, 1.15) for s in LANE_SHARE]
        quota = [int(m * s / sum(share)) for s in share]
        quota[2] += m - sum(quota)
        try:
            lanes = assign_lanes(rng, gaps, kinds, quota, {})
        except RuntimeError:
            continue
        bar = 4 * beat
        times.append((times[-1] // bar + 2) * bar)
        lanes.append(6)
        check(fn, (level + 7) // 8, entries, times, lanes, None)
        return times, lanes, beat, attempt
    raise RuntimeError(f"no chart for {fn}")


# ---------------------------------------------------------------- output

HEADER = "// Written by tools/chartgen/chartgen.py; edit the generator, not this file.\n"


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def chart_source(fn, times, lanes):
    pairs = [f"{{{t}, {l}}}," for t, l in zip(times, lanes)]
    lines, line = [], "   "
    for p in pairs:
        if len(line) + 1 + len(p) > 100:
            lines.append(line)
            line = "   "
        line += " " + p
    lines.append(line)
    body = "\n".join(lines)
    return (f"{HEADER}#include \"charts/chart_fill.h\"\n#include \"charts/charts.h\"\n\n"
            f"namespace zv {{\n\nnamespace {{\n\n"
            f"// {{time, lane}}; lane 6 is the closing marker.\n"
            f"// clang-format off\n"
            f"constexpr ChartEntry kEntries[] = {{\n{body}\n}};\n"
            f"// clang-format on\n\n}}  // namespace\n\n"
            f"void {fn}(Chart& c) {{ fill_chart(c, kEntries); }}\n\n}}  // namespace zv\n")


def charts_header():
    decls = "\n".join(f"void {fn}(Chart& c);" for _, _, fn, _, _ in CATALOGUE)
    return (f"#pragma once\n{HEADER}// The forty chart functions, one per level, and a lookup by level.\n"
            f"#include \"level/chart.h\"\n\nnamespace zv {{\n\n{decls}\n\n"
            "using ChartFn = void (*)(Chart&);\n\n"
            "// The chart function of a level 1..40; nullptr for any other level.\n"
            "ChartFn chart_function_for_level(int level);\n\n"
            "// Time units per beat of a level's song (1..40; 0 for any other level).\n"
            "// Chart notes fall on this beat grid counted from time 0.\n"
            "int chart_beat_units(int level);\n\n}  // namespace zv\n")


def index_source(beats):
    rows = "\n".join(f"    {{{fn}, {beats[fn]}}}," for _, _, fn, _, _ in CATALOGUE)
    return (f"{HEADER}#include <array>\n\n#include \"charts/charts.h\"\n\nnamespace zv {{\n\n"
            "namespace {\n\nstruct LevelChart {\n    ChartFn fn;\n    int beat_units;\n};\n\n"
            f"constexpr std::array<LevelChart, 40> kLevels = {{{{\n{rows}\n}}}};\n\n"
            "bool in_range(int level) { return level >= 1 && level <= 40; }\n\n"
            "}  // namespace\n\n"
            "ChartFn chart_function_for_level(int level) {\n"
            "    return in_range(level) ? kLevels[level - 1].fn : nullptr;\n}\n\n"
            "int chart_beat_units(int level) { return in_range(level) ? kLevels[level - 1].beat_units : 0; }\n\n"
            "}  // namespace zv\n")


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    beats = {}
    for level, album, fn, rating, entries in CATALOGUE:
        if fn in FIXED:
            times, lanes, beat, attempt = make_fixed(fn, album, entries)
        else:
            times, lanes, beat, attempt = make_free(level, fn, rating, entries)
        beats[fn] = beat
        f = chart_figures(times, lanes)
        print(f"{level:2} {fn:26} N={f['n']:4} beat={beat:2} first={f['first']:4} "
              f"closing={f['closing']:5} gaps {f['gmin']}/{f['gmed']}/{f['gmax']} "
              f"ones={f['ones']} lanes={f['lanes']} (attempt {attempt})")
        write(os.path.join(OUT_DIR, f"{fn}.cpp"),
              chart_source(fn, times, lanes))
    write(os.path.join(OUT_DIR, "charts.h"), charts_header())
    write(os.path.join(OUT_DIR, "chart_index.cpp"), index_source(beats))
    return 0


if __name__ == "__main__":
    sys.exit(main())
