"""strace around the real game: a game started under strace, which logs the
files it opens from its first moment, and strace attached to a game already
running, to watch its system calls or make them fail for a while."""

import os
import re
import shutil
import signal
import subprocess
import unittest

import harness
from state_file import STATE

# Decorator: skips a test that needs strace where it is not installed.
needs_strace = unittest.skipUnless(shutil.which("strace"), "strace is not installed")


def strace_command(log, trace, injects=(), options=()):
    """strace following every thread, logging the calls named in `trace`
    (comma-separated) to `log`, with an `-e inject=` for each of injects."""
    command = ["strace", "-f", "-qq"] + list(options) + ["-o", log, "-e", "trace=" + trace]
    for inject in injects:
        command += ["-e", "inject=" + inject]
    return command


def log_text(path):
    """What strace has logged so far (nothing before it has begun)."""
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


class TracedGame(harness.Game):
    """The game run under strace, which logs every file it opens. The
    process started is strace; the game is its child."""

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.trace = self.path("opens.txt")
        # Stopped only at the calls it logs: stopped at every call, the game
        # takes five times as long to its title menu (its GL start-up alone
        # makes some 23 000 getpid calls).
        self.wrapper = strace_command(self.trace, "openat", options=["--seccomp-bpf"])
        self.game_pid = None

    def window_pid(self, timeout):
        # strace forks short-lived children of its own to probe the kernel
        # before it starts the game: the game is the child running the
        # binary.
        binary = os.path.realpath(harness.BINARY)

        def runs_the_binary(pid):
            try:
                return os.path.realpath("/proc/%s/exe" % pid) == binary
            except OSError:
                return False

        def child():
            out = harness.run("pgrep", "-P", str(self.process.pid), check=False).split()
            return next((pid for pid in out if runs_the_binary(pid)), None)

        self.game_pid = harness.wait_for(child, timeout, "the game process")
        return self.game_pid

    def opened_images(self, name):
        """Image files of the given base name opened so far, in order."""
        text = log_text(self.trace)
        pattern = re.compile(r'openat\([^"]*"(?:\./)?data/%s(-hd2?)?\.png"' % re.escape(name))
        return ["%s%s.png" % (name, m.group(1) or "") for m in pattern.finditer(text)]

    def stop(self):
        # Ending strace detaches it and leaves the game running: end the
        # game, and strace ends with it.
        if self.game_pid and self.running():
            try:
                os.kill(int(self.game_pid), signal.SIGTERM)
            except OSError:
                pass
        super().stop()


class Strace:
    """strace attached to a running game (`-p`), so that a fault can begin
    and end while the game goes on: detaching ends every injection."""

    def __init__(self, game, trace, injects=(), name="strace"):
        self.game = game
        self.log = game.path(name + ".txt")
        command = strace_command(self.log, trace, injects, ["-y", "-p", str(game.process.pid)])
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        harness.wait_for(lambda: self.tracer() == self.process.pid or self._failed(), 10,
                         "strace to attach")
        if self.process.poll() is not None:
            raise AssertionError("strace did not attach: " +
                                 self.process.stderr.read().decode(errors="replace"))

    def _failed(self):
        return self.process.poll() is not None

    def tracer(self):
        """The process id tracing the game, 0 for none."""
        try:
            with open("/proc/%d/status" % self.game.process.pid) as f:
                return int([l.split()[1] for l in f if l.startswith("TracerPid:")][0])
        except (OSError, IndexError):
            return 0

    def lines(self):
        return log_text(self.log).splitlines()

    def on_state(self, call):
        """Finished calls of `call` on the state file or its temporary file
        (-y names the file of every descriptor)."""
        return [l for l in self.lines() if call + "(" in l and STATE in l and
                " = " in l and "unfinished" not in l]

    def injected(self):
        """Whether a call on the state file met an injected error."""
        return any("INJECTED" in l and STATE in l for l in self.lines())

    def killed_at_rename(self):
        """Whether the game was killed inside a rename of the state file:
        the call never returned (on one line, or split around other
        threads' output)."""
        lines = self.lines()
        whole = any("rename(" in l and STATE in l and l.rstrip().endswith("= ?") for l in lines)
        split = (any("rename(" in l and STATE in l and "<unfinished" in l for l in lines) and
                 any("rename resumed>" in l and l.rstrip().endswith("= ?") for l in lines))
        return (whole or split) and any("killed by SIGKILL" in l for l in lines)

    def detach(self):
        """Ends the trace and with it the fault; the game runs on."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            self.process.wait(timeout=10)
        self.process.stderr.close()
        if self.game.running():
            harness.wait_for(lambda: self.tracer() == 0, 10, "strace to detach")


def strace(test, game, trace, injects=(), name="strace"):
    """A Strace on game, detached when the test ends."""
    tracer = Strace(game, trace, injects, name)
    test.addCleanup(tracer.detach)
    return tracer
