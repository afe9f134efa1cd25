#!/usr/bin/env python3
"""A recording turned into a chart, end to end.

    record_and_import.py record SIM CHARTGEN OUT_DIR
        taps level 1's chart into the recorder in the simulator (saving half
        way and at the end), imports the recorder file with chartgen into
        OUT_DIR, and writes what was tapped to OUT_DIR/tapped.json.
    record_and_import.py check SIM OUT_DIR
        runs `chart 1` in a simulator built with the imported chart and
        compares it with what was tapped.
"""
import json
import os
import random
import subprocess
import sys
import tempfile

LEVEL = 1
ENTRIES = 490  # level 1's entry count, closing marker included
KEYS = "ASJKL"


def recording_script():
    """The sim script and the entries it taps: (time, lane), rebased."""
    rng = random.Random(12)
    lines = ["goto rm_menu", "set creador 1", "step 25", "click 360 530",
             "run-until screen Creador max 30"]
    tapped = []
    count = 0     # the recorder's step count since its start or last save
    offset = 0    # what the import adds to counts after a save
    for i in range(ENTRIES - 1):
        if i == 200:
            # Save half way: the recorder's count restarts in the step that saves.
            lines += ["key Space", "step 3"]
            offset = tapped[-1][0]
            count = 3
        lane = 1 + rng.randrange(5)
        lines.append(f"key {KEYS[lane - 1]}")
        wait = rng.choice([6, 9, 12, 18])
        lines.append(f"step {wait}")
        tapped.append((count + 1 + offset, lane))
        count += wait
    lines += ["key P", "step 2"]
    tapped.append((count + 1 + offset, 6))
    lines += ["key Space", "step 2", f"expect recorder_entries {ENTRIES}"]
    return "\n".join(lines) + "\n", tapped


def record(sim, chartgen, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    script, tapped = recording_script()
    with tempfile.TemporaryDirectory() as save:
        run = subprocess.run([sim, "--seed", "3", "--save-dir", save, "-"], input=script,
                             text=True, capture_output=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr, file=sys.stderr)
            return 1
        recording = os.path.join(out_dir, "Yatagarasu.txt")
        with open(os.path.join(save, "Yatagarasu.txt"), encoding="utf-8") as f, \
                open(recording, "w", encoding="utf-8") as out:
            out.write(f.read())
    run = subprocess.run([sys.executable, chartgen, "import", recording, "--level", str(LEVEL),
                          "--charts-dir", out_dir], text=True, capture_output=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr, file=sys.stderr)
        return 1
    with open(os.path.join(out_dir, "tapped.json"), "w", encoding="utf-8") as f:
        json.dump(tapped, f)
    return 0


def check(sim, out_dir):
    with open(os.path.join(out_dir, "tapped.json"), encoding="utf-8") as f:
        tapped = json.load(f)
    run = subprocess.run([sim, "-"], input=f"chart {LEVEL}\n", text=True, capture_output=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        return 1
    chart = json.loads(run.stdout.strip().splitlines()[-1])
    want_alarm = [f"{t}.000000" for t, _ in tapped]
    want_nota = [f"{l}.000000" for _, l in tapped]
    if chart["Alarm_"] != want_alarm or chart["Nota_"] != want_nota:
        for i, (a, n) in enumerate(zip(chart["Alarm_"], chart["Nota_"])):
            if i >= len(tapped) or (a, n) != (want_alarm[i], want_nota[i]):
                print(f"entry {i + 1}: chart has ({a}, {n}), tapped "
                      f"{tapped[i] if i < len(tapped) else 'nothing'}")
                break
        print(f"{len(chart['Alarm_'])} entries in the chart, {len(tapped)} tapped")
        return 1
    print(f"chart {LEVEL} holds the {len(tapped)} tapped entries, rebased over the save")
    return 0


def main(argv):
    if len(argv) == 5 and argv[1] == "record":
        return record(argv[2], argv[3], argv[4])
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
