"""Started where no window can open, the game says why: "glfwInit failed"
(or "glfwOpenWindow failed") on standard output and exit status 255 as
always, and one line on standard error with what the window system said and
what the player can do about it. A start without a display leaves its
folder as it was. The display without OpenGL is a private Xvfb started
without its GLX extension, so no test needs the shared display."""

import os
import select
import shutil
import subprocess
import tempfile
import unittest

import harness

NO_WINDOW_STATUS = 255
# A display number nothing here serves.
MISSING_DISPLAY = ":987"
# Seconds to wait for a private X server to start, and to end.
SERVER_TIMEOUT = 10.0


def start_display_without_opengl(test):
    """Starts an Xvfb without GLX, stopped when the test ends; returns its
    DISPLAY value."""
    if not shutil.which("Xvfb"):
        test.skipTest("no Xvfb")
    ready, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "640x480x24", "-nolisten", "tcp", "-extension", "GLX"],
                              pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)

    def stop():
        os.close(ready)
        server.terminate()
        try:
            server.wait(timeout=SERVER_TIMEOUT)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()

    test.addCleanup(stop)
    # Xvfb writes its display number and a line break once it serves.
    number = b""
    while not number.endswith(b"\n"):
        if not select.select([ready], [], [], SERVER_TIMEOUT)[0]:
            raise AssertionError("Xvfb did not start")
        piece = os.read(ready, 16)
        if not piece:
            raise AssertionError("Xvfb ended before it served")
        number += piece
    return ":" + number.decode().strip()


def run_game(folder, env):
    """Runs the binary in folder with the environment changed by env (None
    removes a variable); returns (status, stdout, stderr)."""
    full = dict(os.environ)
    full.setdefault("ALSOFT_CONF", os.path.join(os.path.dirname(__file__), "..",
                                                "null-audio.conf"))
    for key, value in env.items():
        if value is None:
            full.pop(key, None)
        else:
            full[key] = value
    result = subprocess.run([harness.BINARY], cwd=folder, env=full, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=harness.COMMAND_TIMEOUT)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


class NoWindowTest(unittest.TestCase):

    def folder(self):
        path = tempfile.mkdtemp(prefix="tesselon-e2e.")
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def test_no_display_says_why_on_stderr_and_exits_255(self):
        if os.path.exists("/tmp/.X11-unix/X" + MISSING_DISPLAY[1:]):
            self.skipTest("display %s exists here" % MISSING_DISPLAY)
        cases = [("DISPLAY unset", None, "DISPLAY"),
                 ("a display that does not exist", MISSING_DISPLAY, MISSING_DISPLAY)]
        for name, display, reason in cases:
            with self.subTest(name):
                folder = self.folder()
                status, out, err = run_game(folder, {"DISPLAY": display,
                                                     "WAYLAND_DISPLAY": None})
                self.assertEqual((status, out), (NO_WINDOW_STATUS, "glfwInit failed\n"), err)
                lines = err.splitlines()
                self.assertEqual(len(lines), 1, err)
                self.assertTrue(lines[0].startswith("tesselon: no window can be opened ("),
                                err)
                self.assertIn(reason, lines[0])
                self.assertIn("Tesselon needs a graphical desktop: run it from a desktop "
                              "session, or set DISPLAY", lines[0])
                self.assertEqual(os.listdir(folder), [])

    def test_display_without_opengl_says_why_on_stderr_and_exits_255(self):
        display = start_display_without_opengl(self)
        status, out, err = run_game(self.folder(), {"DISPLAY": display})
        self.assertEqual((status, out), (NO_WINDOW_STATUS, "glfwOpenWindow failed\n"), err)
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith("tesselon: the game window could not be opened ("),
                        err)
        self.assertIn("GLX", lines[0])
        self.assertIn("install or enable the OpenGL drivers", lines[0])


if __name__ == "__main__":
    harness.main()
