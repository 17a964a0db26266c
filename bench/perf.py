#!/usr/bin/env python3
"""All performance measurements of the game in one run:

    bench/perf.py [--build-dir build] [--seconds 60] [--cpu-seconds 8]
                  [--walk-seconds 12] [--rounds 3] [--walk-only] [--out FILE]

Run it from anywhere; without DISPLAY it restarts itself under
scripts/with-display.sh. Needs a normal (not sanitizer) build with the
benchmarks (build/bench/...). It measures, in this order:

1. update pacing in the real loop over --seconds on the title menu: mean
   updates per second, standard deviation and worst gap between updates,
   the lateness of each update against its schedule (p50, p99, worst),
   frames presented per second (bench/game_loop_timing);
2. whole-process CPU on the still screens (title menu, a still board in
   play, the pause panel) and the animated credits box, each drawn only
   when it changes and with every frame drawn, against a bare GLFW program
   that clears and swaps at 60 Hz, in --rounds alternating rounds on the
   same display, medians (bench/bare_glfw); in the same rounds, a game in
   active play (a step every 0.35 s, --walk-seconds each) drawn as the game
   draws by default, with whole frames (--full-redraw, in builds that have
   it) and with every frame drawn (only these and the bare loop with
   --walk-only);
3. per-update and per-render CPU microseconds of each screen, with heap
   allocations and collected objects per update (bench/bench_screens);
4. start-up to the first rendered title menu, five times, from the timing
   program and, for the real binary, from the first screenshot that shows
   the title menu's start button.

The output is a Markdown report on standard output (and in --out if given).
"""

import argparse
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))


def kv(line):
    return {k: float(v) for k, v in re.findall(r"(\w+)=([-0-9.]+)", line)}


class Runner:
    def __init__(self, build):
        self.build = build
        self.folder = tempfile.mkdtemp(prefix="tesselon-perf.")
        os.symlink(os.path.join(build, "data"), os.path.join(self.folder, "data"))
        self.env = dict(os.environ)
        self.env["ALSOFT_CONF"] = os.path.join(ROOT, "tests", "null-audio.conf")

    def run(self, *args, timeout=900):
        out = subprocess.run(args, cwd=self.folder, env=self.env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=timeout, check=True)
        return out.stdout.decode()

    def last_kv(self, *args, **kw):
        lines = [l for l in self.run(*args, **kw).splitlines() if "=" in l]
        return kv(lines[-1])

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def machine():
    cpu = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem = int(f.readline().split()[1]) // 1024
    renderer = "unknown"
    try:
        info = subprocess.run(["glxinfo", "-B"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=20).stdout.decode()
        m = re.search(r"OpenGL renderer string: (.*)", info)
        renderer = m.group(1) if m else renderer
    except (OSError, subprocess.SubprocessError):
        try:
            mesa = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "libgl1-mesa-dri"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  timeout=20).stdout.decode()
            if mesa:
                renderer = "Mesa %s (software rendering, llvmpipe)" % mesa
        except (OSError, subprocess.SubprocessError):
            pass
    load = os.getloadavg()
    return ("%s, %d cores visible, %d MiB; %s %s; Xvfb + openbox; OpenGL: %s; "
            "load average at start %.2f %.2f %.2f" %
            (cpu, os.cpu_count(), mem, platform.system(), platform.release(), renderer, *load))


def startup_by_screenshots(build, runs):
    import harness
    import board
    harness.BINARY = os.path.join(build, "tesselon")
    harness.BUILD_DIR = build
    times = []
    for _ in range(runs):
        with harness.Game() as game:
            t0 = time.monotonic()
            game.wait_window()
            p = board.Player(game, "perf")
            p.wait_title()
            times.append(1000 * (time.monotonic() - t0))
            game.close()
            game.wait_exit()
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--cpu-seconds", type=float, default=8.0)
    parser.add_argument("--walk-seconds", type=float, default=12.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--walk-only", action="store_true",
                        help="only the bare loop and the active-play rounds")
    parser.add_argument("--out")
    options = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp(os.path.join(ROOT, "scripts", "with-display.sh"),
                  [os.path.join(ROOT, "scripts", "with-display.sh"), sys.executable] + sys.argv)
    build = os.path.abspath(options.build_dir)
    bench = os.path.join(build, "bench")
    everything = not options.walk_only
    r = Runner(build)
    report = []
    say = report.append
    try:
        say("# Measurements\n")
        say("Machine: " + machine() + "\n")
        say("Build: `%s` (%s)\n" % (build, cache_value(build, "CMAKE_BUILD_TYPE") or
                                      "RelWithDebInfo, the project's default"))
        say("Load average before the runs: %s\n" % load())
        if everything:
            pacing_section(r, bench, options.seconds, say)
        cpu_sections(r, bench, options, say)
        if everything:
            screen_cost_section(r, bench, say)
            startup_section(r, bench, build, say)
    finally:
        r.close()
    write_report(report, options.out)


def write_report(report, out):
    """Prints the report's lines, and writes them to out when given."""
    text = "\n".join(report)
    print(text)
    if out:
        with open(out, "w") as f:
            f.write(text)


def pacing_section(r, bench, seconds, say):
    pacing = r.last_kv(os.path.join(bench, "game_loop_timing"), str(seconds))
    say("## Update pacing in the real loop, title menu, %.0f s\n" % pacing["seconds"])
    say("Lateness: how long after the time the loop had scheduled it each update "
        "started. Load average after the run: %s.\n" % load())
    say("| updates/s | mean gap ms | std dev ms | worst gap ms | gaps > 25 ms | "
        "lateness p50 ms | p99 ms | worst ms | renders/s |")
    say("|---|---|---|---|---|---|---|---|---|")
    say("| %.3f | %.3f | %.3f | %.2f | %d | %.3f | %.3f | %.2f | %.2f |\n" % (
        pacing["updates_per_s"], pacing["gap_mean_ms"], pacing["gap_sd_ms"],
        pacing["gap_worst_ms"], pacing["gaps_over_25ms"], pacing["late_p50_ms"],
        pacing["late_p99_ms"], pacing["late_worst_ms"], pacing["renders_per_s"]))


WALK_DRAWINGS = ("default", "full", "every")
WALK_LABELS = {"default": "as the game draws by default",
               "full": "whole frames (--full-redraw)",
               "every": "every frame (--render-every-frame)"}


def cpu_sections(r, bench, options, say):
    """Alternating rounds: the bare loop, then (unless --walk-only) every
    screen drawn only when it changes and drawn every frame, then the walk
    in each way of drawing; the median of the rounds."""
    s = str(options.cpu_seconds)
    screens = () if options.walk_only else ("title", "play", "pause", "credits")
    runs = {"bare": []}
    for _ in range(options.rounds):
        runs["bare"].append(r.last_kv(os.path.join(bench, "bare_glfw"), s))
        for screen in screens:
            for every in (False, True):
                args = [os.path.join(bench, "game_loop_timing"), s, screen]
                if every:
                    args.append("every")
                runs.setdefault((screen, every), []).append(r.last_kv(*args))
        for drawing in WALK_DRAWINGS:
            runs.setdefault(("walk", drawing), []).append(
                walk_run(r, bench, options.walk_seconds, drawing))

    def median(key, field):
        return statistics.median(m[field] for m in runs[key])

    ref = median("bare", "cpu_percent")
    say("## Whole-process CPU, %s s each, same display, %d alternating rounds, medians\n"
        % (s, options.rounds))
    say("Load average after the runs: %s.\n" % load())
    say("| program | CPU % of one core | ratio to bare GLFW | frames presented/s |")
    say("|---|---|---|---|")
    say("| bare GLFW clear + swap at 60 Hz | %.2f | 1 | %.1f |"
        % (ref, median("bare", "frames_per_s")))
    names = {"title": "title menu", "play": "a still board in play", "pause": "pause panel",
             "credits": "credits box (animated)"}
    for screen in screens:
        for every in (False, True):
            key = (screen, every)
            cpu = median(key, "cpu_percent")
            say("| game, %s%s | %.2f | %.2f | %.1f |" % (
                names[screen], ", --render-every-frame" if every else "", cpu, cpu / ref,
                median(key, "renders_per_s")))
    say("")

    say("## Active play: a step every 0.35 s, %.0f s each, the same rounds, medians\n"
        % options.walk_seconds)
    say("The walk keeps moving on a path planned from the board; each run starts a new "
        "game, so a wall pattern comes (after 26 steps) but no chaser (after 100). "
        "CPU against the bare loop above.\n")
    say("| drawing | CPU % of one core | ratio to bare GLFW | frames presented/s | "
        "steps/s | games ended |")
    say("|---|---|---|---|---|---|")
    for drawing in WALK_DRAWINGS:
        key = ("walk", drawing)
        if any(m is None for m in runs[key]):
            say("| %s | not in this build | | | | |" % WALK_LABELS[drawing])
            continue
        cpu = median(key, "cpu_percent")
        say("| %s | %.2f | %.2f | %.1f | %.2f | %d |" % (
            WALK_LABELS[drawing], cpu, cpu / ref, median(key, "renders_per_s"),
            median(key, "steps_per_s"), sum(m["games_ended"] for m in runs[key])))
    say("")


def screen_cost_section(r, bench, say):
    out = r.run(os.path.join(bench, "bench_screens"), "--benchmark_min_time=0.5",
                "--benchmark_format=console", timeout=1800)
    say("## Per-screen cost (process CPU time, all threads)\n")
    say("| benchmark | wall µs | CPU µs | counters |")
    say("|---|---|---|---|")
    for line in out.splitlines():
        m = re.match(r"(BM_\S+)\s+([\d.]+) us\s+([\d.]+) us\s+\d+\s*(.*)", line)
        if m:
            say("| %s | %s | %s | %s |" % m.groups())
    say("")


def startup_section(r, bench, build, say):
    runs = 5
    inner = [r.last_kv(os.path.join(bench, "game_loop_timing"), "0.1")["startup_to_title_ms"]
             for _ in range(runs)]
    outer = startup_by_screenshots(build, runs)
    say("## Start-up to the first rendered title menu, %d runs\n" % runs)
    say("| measured by | median ms | min ms | max ms |")
    say("|---|---|---|---|")
    say("| the timing program (process start to the first title render) | %.0f | %.0f | %.0f |"
        % (statistics.median(inner), min(inner), max(inner)))
    say("| the real binary (spawn to the first screenshot with the start button) | %.0f | "
        "%.0f | %.0f |" % (statistics.median(outer), min(outer), max(outer)))
    say("")


def walk_run(r, bench, seconds, drawing):
    """One run of the walk; None when this build's timing program cannot
    walk (an older one knows no walk and reports no steps, or exits with
    status 2)."""
    args = [os.path.join(bench, "game_loop_timing"), str(seconds), "walk"]
    if drawing != "default":
        args.append(drawing)
    try:
        m = r.last_kv(*args)
    except subprocess.CalledProcessError as e:
        if e.returncode == 2:
            return None
        raise
    return m if "steps" in m else None


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def cache_value(build, key):
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "?"


if __name__ == "__main__":
    main()
