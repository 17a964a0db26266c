#!/usr/bin/env python3
"""Key press to changed pixels, the game against a plain 60 Hz GLFW loop:

    bench/latency.py [--build-dir build] [--rounds 4] [--presses 24] [--out FILE]

Run it from anywhere; without DISPLAY it restarts itself under
scripts/with-display.sh. Needs a build with build/tesselon and the tools
build/bench/key_latency and build/bench/latency_reference (built when
libXtst and libXdamage are installed).

Each round measures both programs, one after the other (the order swaps
every round, so a change in the machine's load falls on both alike):

- the game: the real binary from a fresh working folder, a game started
  from the title menu with Return, then --presses arrow-key presses that
  walk the player round a ring of ten cells (a trail cell stays blocked for
  seven more steps, so a ring of ten is always open; the first wall comes
  at the 25th step, so a round stays below it). Every round starts a new
  game. At the end the player must stand where the walk leads;
- the reference: bench/latency_reference, whose clear colour flips on
  every key press, with the same keys.

bench/key_latency presses each key through XTest after a random pause
(uniform between --min-delay and --max-delay, so presses fall at every
phase of the programs' 60 Hz clocks) and times the DAMAGE report of the
first present whose pixels differ from the picture before the press. A
press with no change within --timeout is a miss: counted, left out of the
figures. The report (Markdown) goes to standard output and --out.
"""

import argparse
import math
import os
import random
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

REFERENCE_TITLE = "Latency reference"
# The walk: a ring of ten cells right of and below the start cell (4, 4).
RING = ["Right", "Right", "Right", "Down", "Down", "Left", "Left", "Left", "Up", "Up"]
START_CELL = (4, 4)
# The first wall pattern comes with the 25th step of a game.
MAX_PRESSES_A_GAME = 24
WINDOW_TIMEOUT = 20.0


def percentile(values, p):
    """Nearest-rank percentile (p from 0 to 100), as key_latency computes it."""
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    rank = max(1, math.ceil(p / 100.0 * len(ordered)))
    return ordered[min(rank, len(ordered)) - 1]


def median_interval(values):
    """A distribution-free 95 % confidence interval of the median: the order
    statistics around the middle rank, 1.96 standard errors of a binomial
    count either side."""
    ordered = sorted(values)
    n = len(ordered)
    if n < 6:
        return float("nan"), float("nan")
    half = 0.98 * math.sqrt(n)
    low = max(1, int(math.floor(n / 2.0 - half)))
    high = min(n, int(math.ceil(1 + n / 2.0 + half)))
    return ordered[low - 1], ordered[high - 1]


def parse_presses(text):
    """The per-press lines of key_latency: list of (latency ms or None, seen ms or None)."""
    presses = []
    for line in text.splitlines():
        if not line.startswith("press="):
            continue
        fields = dict(re.findall(r"(\w+)=(\S+)", line))
        if "miss" in fields:
            presses.append((None, None))
        else:
            presses.append((float(fields["latency_ms"]), float(fields["seen_ms"])))
    return presses


def ring_cell(steps):
    """Where the player stands after `steps` steps of the ring walk."""
    x, y = START_CELL
    import board
    for name in (RING * (steps // len(RING) + 1))[:steps]:
        dx, dy = board.MOVES[name]
        x, y = x + dx, y + dy
    return x, y


class Measurer:
    def __init__(self, build, options, seed):
        self.build = build
        self.options = options
        self.random = random.Random(seed)
        self.tool = os.path.join(build, "bench", "key_latency")
        self.capture = "?"

    def measure(self, window, keys):
        """Runs key_latency on the window; returns its per-press results."""
        import harness
        harness.wait_for(lambda: self.focused(window), WINDOW_TIMEOUT, "the keyboard focus")
        args = [self.tool, "--window", window, "--keys", ",".join(keys),
                "--presses", str(self.options.presses),
                "--min-delay", str(self.options.min_delay),
                "--max-delay", str(self.options.max_delay),
                "--timeout", str(self.options.timeout),
                "--seed", str(self.random.randrange(1 << 31))]
        limit = self.options.presses * (self.options.max_delay + self.options.timeout + 6) + 30
        out = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=limit, check=False)
        if out.returncode != 0:
            raise RuntimeError("key_latency failed: " + out.stderr.decode(errors="replace"))
        m = re.search(r"capturing with (\S+)", out.stderr.decode(errors="replace"))
        self.capture = m.group(1) if m else self.capture
        return parse_presses(out.stdout.decode())

    @staticmethod
    def focused(window):
        import harness
        return harness.run("xdotool", "getwindowfocus", check=False).strip() == window

    def game_round(self):
        import board
        import harness
        harness.BINARY = os.path.join(self.build, "tesselon")
        harness.BUILD_DIR = self.build
        with harness.Game() as game:
            game.wait_window()
            game.activate()
            p = board.Player(game, "latency")
            p.wait_title()
            p.key("Return")
            p.wait_pixel(board.cell_centre(*START_CELL), lambda c: board.near(c, board.PLAYER),
                         "the player on the start cell")
            presses = self.measure(game.window, RING)
            moved = sum(1 for latency, _ in presses if latency is not None)
            # Every press that changed the picture was a step round the ring.
            # After a miss the keys no longer follow the ring from where the
            # player stands, so the walk's end is unknown.
            where = p.wait_still_board().player()
            expected = ring_cell(moved)
            if moved < len(presses):
                print("latency.py: %d presses missed; the player ended on %s"
                      % (len(presses) - moved, where), file=sys.stderr)
            elif where != expected:
                raise RuntimeError("the player stands on %s, not on %s after %d steps: "
                                   "a press changed the picture without a step"
                                   % (where, expected, moved))
            game.close()
            game.wait_exit()
        return presses

    def reference_round(self):
        import harness
        process = subprocess.Popen([os.path.join(self.build, "bench", "latency_reference")],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        try:
            def find():
                if process.poll() is not None:
                    raise RuntimeError("latency_reference ended early")
                out = harness.run("xdotool", "search", "--all", "--pid", str(process.pid),
                                  "--name", "^%s$" % REFERENCE_TITLE, check=False)
                ids = out.split()
                return ids[0] if ids else None

            window = harness.wait_for(find, WINDOW_TIMEOUT, "the reference window")
            harness.run("wmctrl", "-i", "-a", window)
            presses = self.measure(window, RING)
            harness.run("wmctrl", "-i", "-c", window)
            process.wait(timeout=10)
        finally:
            if process.poll() is None:
                process.terminate()
                process.wait(timeout=10)
        return presses


def summary(presses):
    latencies = [l for l, _ in presses if l is not None]
    capture = [s - l for l, s in presses if l is not None]
    return {
        "presses": len(presses),
        "misses": len(presses) - len(latencies),
        "p50": percentile(latencies, 50),
        "p99": percentile(latencies, 99),
        "min": min(latencies) if latencies else float("nan"),
        "max": max(latencies) if latencies else float("nan"),
        "mean": statistics.mean(latencies) if latencies else float("nan"),
        "p50_interval": median_interval(latencies),
        "capture": statistics.median(capture) if capture else float("nan"),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--presses", type=int, default=MAX_PRESSES_A_GAME,
                        help="presses a program a round (at most %d)" % MAX_PRESSES_A_GAME)
    parser.add_argument("--min-delay", type=float, default=0.3)
    parser.add_argument("--max-delay", type=float, default=0.6)
    parser.add_argument("--timeout", type=float, default=0.5)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--out")
    options = parser.parse_args()
    if not 1 <= options.presses <= MAX_PRESSES_A_GAME:
        parser.error("--presses must be 1 to %d" % MAX_PRESSES_A_GAME)
    if not os.environ.get("DISPLAY"):
        script = os.path.join(ROOT, "scripts", "with-display.sh")
        os.execvp(script, [script, sys.executable] + sys.argv)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import perf

    build = os.path.abspath(options.build_dir)
    for need in (os.path.join(build, "tesselon"), os.path.join(build, "bench", "key_latency"),
                 os.path.join(build, "bench", "latency_reference")):
        if not os.path.exists(need):
            sys.exit("latency.py: %s is missing (build it first)" % need)
    os.environ.setdefault("ALSOFT_CONF", os.path.join(ROOT, "tests", "null-audio.conf"))
    seed = options.seed if options.seed is not None else random.randrange(1 << 31)
    m = Measurer(build, options, seed)

    report = []
    say = report.append
    say("# Key press to changed pixels\n")
    say("Machine: " + perf.machine() + "\n")
    build_type = perf.cache_value(build, "CMAKE_BUILD_TYPE") or "RelWithDebInfo, the default"
    say("Build: `%s` (%s), commit %s\n" % (build, build_type, commit()))
    load_before = perf.load()
    runs = {"game": [], "reference": []}
    rounds = []
    for round_ in range(options.rounds):
        order = ("game", "reference") if round_ % 2 == 0 else ("reference", "game")
        for name in order:
            presses = m.game_round() if name == "game" else m.reference_round()
            runs[name].extend(presses)
            rounds.append((round_ + 1, name, summary(presses)))
            print("round %d, %s: %s" % (round_ + 1, name, summary(presses)), file=sys.stderr,
                  flush=True)
    say("Load average (1, 5, 15 min) before: %s, after: %s; `uptime` after: %s\n"
        % (load_before, perf.load(), uptime()))
    say("%d rounds, the order swapped every round; %d presses a program a round, %.1f to "
        "%.1f s apart (uniform), a miss after %.0f ms without a change; captures with %s; "
        "seed %d.\n" % (options.rounds, options.presses, options.min_delay, options.max_delay,
                        1000 * options.timeout, m.capture, seed))
    say("| program | presses | misses | min ms | p50 ms | p50, 95 % interval | p99 ms | max ms "
        "| mean ms |")
    say("|---|---|---|---|---|---|---|---|---|")
    names = {"game": "game (`tesselon`), arrow keys walking the board",
             "reference": "reference: poll, clear, swap, sleep at 60 Hz"}
    for name in ("reference", "game"):
        s = summary(runs[name])
        say("| %s | %d | %d | %.1f | %.1f | %.1f to %.1f | %.1f | %.1f | %.1f |" % (
            names[name], s["presses"], s["misses"], s["min"], s["p50"], *s["p50_interval"],
            s["p99"], s["max"], s["mean"]))
    say("")
    say("Per round:\n")
    say("| round | program | misses | p50 ms | p99 ms | max ms |")
    say("|---|---|---|---|---|---|")
    for round_, name, s in rounds:
        say("| %d | %s | %d | %.1f | %.1f | %.1f |" % (round_, name, s["misses"], s["p50"],
                                                     s["p99"], s["max"]))
    say("")
    both = summary(runs["game"] + runs["reference"])
    say("Time from a DAMAGE report to the end of comparing its capture (median): %.2f ms; "
        "the figures above end at the report.\n" % both["capture"])
    perf.write_report(report, options.out)


def commit():
    try:
        return subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=10).stdout.decode().strip() or "?"
    except (OSError, subprocess.SubprocessError):
        return "?"


def uptime():
    try:
        out = subprocess.run(["uptime"], stdout=subprocess.PIPE, timeout=10).stdout
        return out.decode().strip()
    except (OSError, subprocess.SubprocessError):
        return "?"


if __name__ == "__main__":
    main()
