#!/usr/bin/env python3
"""Whole-process timing of the desktop programs in a real window under Xvfb.

Measures, for the executables of a build folder: time from exec to the first painted frame; a full sweep
of amplitude-modulation (started with ENTER) and of amplitude-modulation-long (it starts by itself) with
wall time, CPU time, steps per second and time per step; and the CPU that a timer program uses running
(angle-modulation) and paused (angle-modulation-b). Not a test: it prints figures, it asserts nothing.

    bench/desktop_bench.py build/default            # starts its own X server with xvfb-run -a
    bench/desktop_bench.py build/default --only startup

It sets MODLAB_FRAME_LOG, which makes the desktop backend report on stderr when it first presents and, at
exit, how many frames it presented and when the pixels last changed. CPU time is user + system time of
the child (all its threads), from /proc while it runs and from wait4() once it has exited.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from programs import programs  # noqa: E402  (the table of the programs, beside the scripts)

SWEEP_STEPS = {"amplitude-modulation": 3002, "amplitude-modulation-long": 5002}
STEP_SECONDS = 0.003
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
IDLE_SECONDS = 1.0  # no CPU used for this long after the floor time: the sweep has ended
TIMEOUT_SECONDS = 120


def cpu_seconds(pid):
    """User + system time of a running process, all threads, from /proc."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


class Run:
    """One program in a real window, with its frame log read from stderr."""

    def __init__(self, path):
        environment = dict(os.environ, MODLAB_FRAME_LOG="1")
        self.started = time.monotonic_ns()
        self.process = subprocess.Popen([path], stderr=subprocess.PIPE, env=environment, text=True)
        self.log = {}

    def read_log_until(self, key):
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while key not in self.log:
            if time.monotonic() > deadline:
                raise RuntimeError(f"no '{key}' in the frame log")
            line = self.process.stderr.readline()
            if not line:
                raise RuntimeError(f"the program ended before '{key}' (exit {self.process.wait()})")
            parts = line.split()
            if len(parts) >= 3 and parts[0] == "modlab-frames:":
                for name, value in zip(parts[1::2], parts[2::2]):
                    self.log[name] = int(value)
        return self.log[key]

    def cpu(self):
        return cpu_seconds(self.process.pid)

    def close(self):
        """SIGTERM closes the window like its close button; returns the child's total CPU seconds."""
        self.process.send_signal(signal.SIGTERM)
        remaining = self.process.stderr.read()  # the exit report, and no pipe left full
        for line in remaining.splitlines():
            parts = line.split()
            if parts and parts[0] == "modlab-frames:":
                for name, value in zip(parts[1::2], parts[2::2]):
                    self.log[name] = int(value)
        _, status, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        return usage.ru_utime + usage.ru_stime


def wait_until_idle(run, not_before):
    """Waits until `not_before` (monotonic seconds) has passed and the process then used no CPU for
    IDLE_SECONDS."""
    last_cpu, last_change = run.cpu(), time.monotonic()
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now, cpu = time.monotonic(), run.cpu()
        if cpu != last_cpu:
            last_cpu, last_change = cpu, now
        elif now >= not_before and now - last_change >= IDLE_SECONDS:
            return
    raise RuntimeError("the sweep did not end")


def window_of(run, title):
    output = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(run.process.pid),
                             "--name", title], capture_output=True, text=True, timeout=TIMEOUT_SECONDS)
    return output.stdout.split()[0]


def startup(programs, runs):
    print("Start to first painted frame (exec to first present), ms:")
    for program, path in programs.items():
        times = []
        for _ in range(runs):
            run = Run(path)
            times.append((run.read_log_until("first-present") - run.started) / 1e6)
            run.close()
        times.sort()
        print(f"  {program:27} median {times[len(times) // 2]:7.1f}   min {times[0]:7.1f}   "
              f"max {times[-1]:7.1f}   ({runs} runs)")


def sweep(program, path):
    steps = SWEEP_STEPS[program]
    run = Run(path)
    first_present = run.read_log_until("first-present")
    if program == "amplitude-modulation":
        window = window_of(run, "Amplitude Modulation")
        cpu_at_start = run.cpu()
        started = time.monotonic_ns()
        subprocess.run(["xdotool", "key", "--window", window, "Return"], check=True)
    else:
        cpu_at_start = run.cpu()
        started = first_present  # its first step follows the first paint at once
    wait_until_idle(run, started / 1e9 + steps * STEP_SECONDS)
    total_cpu = run.close()
    wall = (run.log["last-change"] - started) / 1e9
    cpu = total_cpu - cpu_at_start
    floor = steps * STEP_SECONDS
    print(f"  {program:27} wall {wall:6.2f} s (floor {floor:5.2f} s)   CPU {cpu:5.2f} s = "
          f"{100 * cpu / wall:4.1f} % of a core   {steps / wall:5.1f} steps/s "
          f"({100 * steps / wall / (1 / STEP_SECONDS):5.1f} % of 333)   {1e3 * wall / steps:5.3f} ms/step "
          f"({1e6 * cpu / steps:5.0f} us CPU/step)   {run.log.get('presents', 0)} frames")


def idle_cpu(path, seconds):
    run = Run(path)
    run.read_log_until("first-present")
    time.sleep(0.5)  # past the start-up
    before, started = run.cpu(), time.monotonic()
    time.sleep(seconds)
    used, elapsed = run.cpu() - before, time.monotonic() - started
    run.close()
    return used, elapsed


def main():
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset", sys.executable] + sys.argv)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build folder with the executables")
    parser.add_argument("--only", choices=["startup", "sweep", "timer"], action="append")
    parser.add_argument("--runs", type=int, default=5, help="start-up runs per program")
    parser.add_argument("--seconds", type=float, default=5.0, help="timer program measuring time")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    paths = {program.name: os.path.join(build, "bin", program.name) for program in programs()}
    present = {name: path for name, path in paths.items() if os.access(path, os.X_OK)}
    only = arguments.only or ["startup", "sweep", "timer"]
    if "startup" in only:
        startup(present, arguments.runs)
    if "sweep" in only:
        print("Full sweep in a real window (from the first step to the last change of pixels):")
        for program in SWEEP_STEPS:
            if program in present:
                sweep(program, present[program])
    if "timer" in only:
        print(f"Timer program CPU over {arguments.seconds:.0f} s:")
        for program, state in (("angle-modulation", "running"), ("angle-modulation-b", "paused")):
            if program in present:
                used, elapsed = idle_cpu(present[program], arguments.seconds)
                print(f"  {program:27} {state:8} CPU {1e3 * used:6.0f} ms = {100 * used / elapsed:5.2f} % of a core")


if __name__ == "__main__":
    main()
