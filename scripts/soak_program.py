#!/usr/bin/env python3
"""One program of the soak (scripts/soak.sh), run inside its own X server (xvfb-run).

Starts the program with MODLAB_OBJECT_LOG set, finds its window and, for the given minutes, restarts its
run as a user would (F1, then ENTER) whenever the run has had time to end, opens and closes the supporting
text now and then, and once a minute samples resident memory, open descriptors and the live GDI objects,
device contexts and windows. Prints one line per sample and a summary; exits 1 when the program ends or
when memory grew by 1 MB or more, or descriptors or objects grew, between the first and the last sample.
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "support"))
from real_window import Program, find_window, press_keys, run  # noqa: E402


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def object_counts(log_path):
    try:
        with open(log_path) as log:
            lines = log.read().split("\n")
        return tuple(int(v) for v in [l for l in lines if l][-1].split()[1:])
    except (OSError, IndexError, ValueError):
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--title", required=True)
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--restart-every", type=float, required=True, help="seconds a run takes, with margin")
    parser.add_argument("--dialog-key", required=True)
    args = parser.parse_args()

    log_path = tempfile.mktemp(prefix="modlab-objects-")
    os.environ["MODLAB_OBJECT_LOG"] = log_path
    program = Program(args.program)
    pid = program.process.pid
    name = os.path.basename(args.program)
    try:
        window = find_window(args.title, program)
        run("xdotool", "key", "--window", window, "Return")
        start = time.monotonic()
        next_restart = start + args.restart_every
        next_dialog = start + 300
        next_sample = start + 5  # the first sample once the program has settled
        samples = []
        while time.monotonic() - start < args.minutes * 60:
            program.check_alive("during the soak")
            now = time.monotonic()
            if now >= next_restart:
                run("xdotool", "key", "--window", window, "F1", "Return")
                next_restart = now + args.restart_every
            if now >= next_dialog:
                press_keys(window, args.dialog_key)
                time.sleep(2)  # the dialog stays open a while, as a reader's would
                run("xdotool", "key", "Return")
                next_dialog = now + 300
            if now >= next_sample:
                sample = (round((now - start) / 60, 1), resident_kb(pid), len(os.listdir(f"/proc/{pid}/fd")),
                          object_counts(log_path))
                samples.append(sample)
                print(f"{name} minute {sample[0]}: rss {sample[1]} kB, fds {sample[2]}, objects/contexts/windows {sample[3]}",
                      flush=True)
                next_sample = now + 60
            time.sleep(0.5)
        first, last = samples[0], samples[-1]
        growth = last[1] - first[1]
        print(f"{name}: {args.minutes} min, rss {first[1]} -> {last[1]} kB (growth {growth} kB), "
              f"fds {first[2]} -> {last[2]}, objects {first[3]} -> {last[3]}")
        return 0 if growth < 1024 and last[2] <= first[2] and last[3] == first[3] else 1
    finally:
        program.kill()
        if os.path.exists(log_path):
            os.unlink(log_path)


if __name__ == "__main__":
    sys.exit(main())
