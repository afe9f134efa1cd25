#!/usr/bin/env python3
"""chartgen import on small recorder files: what it refuses, where the
closing marker goes, and how counts that restart after a save are rebased."""
import os
import re
import subprocess
import sys
import tempfile

CHARTGEN = sys.argv[1]
LEVEL, ENTRIES = 1, 490  # level 1 takes 490 entries, closing marker included


def recording(entries):
    """A recorder file as the recorder writes it: last index first."""
    lines = ["[Yatagarasu.txt]"]
    for i in range(len(entries), 0, -1):
        lane, count = entries[i - 1]
        lines.append(f'Nota_[{i}]="{lane:.6f}"')
        lines.append(f'Alarm_[{i}]="{count:.6f}"')
    return "\n".join(lines) + "\n"


def run_import(entries, level=LEVEL):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "Yatagarasu.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(recording(entries))
        run = subprocess.run([sys.executable, CHARTGEN, "import", path, "--level", str(level),
                              "--charts-dir", d], text=True, capture_output=True)
        chart = None
        out = os.path.join(d, "Rise_Up_Tab.cpp")
        if os.path.exists(out):
            with open(out, encoding="utf-8") as f:
                chart = [(int(t), int(l)) for t, l in re.findall(r"\{(\d+), (\d)\},", f.read())]
        return run.returncode, run.stderr, chart


def notes(n, start=10, step=12):
    return [(1 + i % 5, start + i * step) for i in range(n)]


def main():
    failures = []

    def expect(cond, what):
        if not cond:
            failures.append(what)

    # A closing marker tapped at the end is kept where it was tapped.
    rc, err, chart = run_import(notes(ENTRIES - 1) + [(6, 9000)])
    expect(rc == 0 and chart is not None and len(chart) == ENTRIES, f"plain import: {err}")
    expect(chart and chart[-1] == (9000, 6), "the tapped closing marker stays")
    # No marker tapped: one is placed a second after the last note.
    rc, err, chart = run_import(notes(ENTRIES - 1))
    expect(rc == 0 and chart and chart[-1] == (10 + (ENTRIES - 2) * 12 + 60, 6),
           f"a missing marker is added: {err}")
    # Markers tapped between notes are dropped; the last one closes the chart.
    mid = notes(ENTRIES - 1)
    mid.insert(100, (6, mid[99][1] + 1))
    rc, err, chart = run_import(mid + [(6, 9000)])
    expect(rc == 0 and chart and [l for _, l in chart].count(6) == 1 and chart[-1] == (9000, 6),
           f"inner markers dropped: {err}")
    # Counts restart after a save: the later stretch follows the earlier one.
    first, second = notes(300), notes(ENTRIES - 1 - 300, start=4, step=10)
    rc, err, chart = run_import(first + second + [(6, second[-1][1] + 30)])
    end_first = first[-1][1]
    expect(rc == 0 and chart and chart[300] == (end_first + 4, second[0][0]),
           f"rebased after a save: {chart[299:302] if chart else err}")
    expect(chart and all(b[0] > a[0] for a, b in zip(chart, chart[1:])), "times rise")
    expect(chart and chart[-1] == (end_first + second[-1][1] + 30, 6), "marker rebased too")
    # A recording that does not fill the level's entry count is refused, with both numbers.
    rc, err, chart = run_import(notes(ENTRIES - 3) + [(6, 9000)])
    expect(rc == 1 and chart is None, "a short recording is refused")
    expect("490" in err and "488" in err, f"the refusal names the counts: {err!r}")
    rc, err, chart = run_import(notes(ENTRIES) + [(6, 9000)])
    expect(rc == 1 and "491" in err, f"a long recording is refused: {err!r}")
    rc, err, chart = run_import(notes(ENTRIES - 1), level=41)
    expect(rc == 1 and chart is None, "no level 41")
    for f in failures:
        print("FAILED:", f)
    if not failures:
        print("chartgen import: markers, rebasing and refusals as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
