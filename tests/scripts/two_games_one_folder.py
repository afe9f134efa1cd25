#!/usr/bin/env python3
"""Two simulators save to one folder as fast as they can for ten seconds,
each press of the difficulty button writing the file, while a reader reads it.
Every read and the file left at the end hold all 126 keys."""
import os
import subprocess
import sys
import tempfile
import threading
import time

SIM = sys.argv[1]
SECONDS = 10
KEYS = 126

START = """goto rm_valores
step
goto rm_menu
step 25
expect fader 0
"""
# One press of the difficulty button, saved at once.
PRESS = "pointer-down 360 890\npointer-up 360 890\nstep 2\n"


def keys(path):
    """Number of keys in the [Niveles] section, or None when unreadable."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        return None
    n, inside = 0, False
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("["):
            inside = line == "[Niveles]"
        elif inside and "=" in line:
            n += 1
    return n


def main():
    with tempfile.TemporaryDirectory() as save:
        data = os.path.join(save, "data.ini")
        sims = []
        for i in range(2):
            p = subprocess.Popen([SIM, "--seed", str(i + 1), "--save-dir", save, "-"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True)
            p.stdin.write(START)
            p.stdin.flush()
            sims.append(p)
            while keys(data) is None:
                time.sleep(0.01)

        bad_reads, reads, presses = [], 0, [0, 0]
        stop = time.monotonic() + SECONDS

        def read_all_the_time():
            nonlocal reads
            while time.monotonic() < stop:
                n = keys(data)
                reads += 1
                if n != KEYS:
                    bad_reads.append(n)

        def press_all_the_time(i):
            while time.monotonic() < stop:
                sims[i].stdin.write(PRESS * 50)
                sims[i].stdin.flush()
                presses[i] += 50

        threads = [threading.Thread(target=read_all_the_time)]
        threads += [threading.Thread(target=press_all_the_time, args=(i,)) for i in range(2)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

        failed = False
        for p in sims:
            p.stdin.close()
            err = p.stderr.read()
            if p.wait() != 0:
                print(f"simulator exited {p.returncode}: {err}")
                failed = True
        final = keys(data)
        left = sorted(n for n in os.listdir(save) if n != "data.ini")
        print(f"{presses} saves sent, {reads} reads, {len(bad_reads)} short; "
              f"final file {final} keys; left {left}")
        if bad_reads:
            print(f"reads that were short: {sorted(set(map(str, bad_reads)))}")
            failed = True
        if final != KEYS or left:
            failed = True
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
