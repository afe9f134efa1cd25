#!/usr/bin/env python3
"""Reaches the recorder from the song selection in recorder mode, taps a short
pattern, saves, and reads the chart file back with a standard INI reader."""
import configparser
import os
import subprocess
import sys
import tempfile

SCRIPT = """
goto rm_menu
set creador 1
step 25
expect fader 0
# The song cover opens the recorder twenty steps after its release.
click 360 530
run-until screen Creador max 30
expect name_song "Yatagarasu"
expect nivel 1
key A
step 2
key S
step 1
key J
key K
step 3
key P
step 1
expect recorder_entries 4
key Space
step 2
expect recorder_count 2
key L
step 1
expect recorder_entries 5
key Enter
step 2
expect screen "rm_menu"
"""

# (lane code, step count) of each entry as the script taps them: A in the first
# recorder step, S two steps on, J and K together (J wins), P three steps on.
EXPECTED = {1: (1, 1), 2: (2, 3), 3: (3, 4), 4: (6, 7)}


def main():
    sim = sys.argv[1:]  # the simulator, after the command that runs it, if any
    with tempfile.TemporaryDirectory() as save:
        run = subprocess.run([*sim, "--seed", "5", "--save-dir", save, "-"], input=SCRIPT,
                             text=True, capture_output=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        path = os.path.join(save, "Yatagarasu.txt")
        ini = configparser.ConfigParser()
        ini.optionxform = str  # keys keep their case
        with open(path, encoding="utf-8") as f:
            ini.read_file(f)
        assert ini.sections() == ["Yatagarasu.txt"], ini.sections()
        section = ini["Yatagarasu.txt"]
        got = dict(section.items())
        want = {}
        for i, (lane, count) in EXPECTED.items():
            want[f"Nota_[{i}]"] = f"{lane:.6f}"
            want[f"Alarm_[{i}]"] = f"{count:.6f}"
        # L came after the save and was never saved.
        assert got == want, (got, want)
        keys = list(section.keys())
        assert keys[0] == "Nota_[4]" and keys[1] == "Alarm_[4]", keys  # last index first
    print("recorder flow: chart file read back, 8 keys as tapped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
