"""The command line of the real binary, without a display: --help and
--version print and exit 0 before anything opens a window (without a
display the window library could not start, and the program would end with
"glfwInit failed"); an argument it does not know prints the usage on
standard error and exits 2."""

import os
import re
import subprocess
import unittest

import harness

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None}


def run_game(*args):
    env = dict(os.environ)
    for key in NO_DISPLAY:
        env.pop(key, None)
    result = subprocess.run([harness.BINARY] + list(args), env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=harness.COMMAND_TIMEOUT)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def project_version():
    with open(os.path.join(harness.BUILD_DIR, "CMakeCache.txt")) as f:
        for line in f:
            m = re.match(r"CMAKE_PROJECT_VERSION:\w+=(.*)", line.strip())
            if m:
                return m.group(1)
    raise AssertionError("no project version in CMakeCache.txt")


class CommandLineTest(unittest.TestCase):

    def test_help_and_version_print_and_exit_0_without_a_display(self):
        for args in (["--help"], ["-h"], ["--fullscreen", "--help"]):
            with self.subTest(args=args):
                status, out, err = run_game(*args)
                self.assertEqual((status, err), (0, ""))
                self.assertTrue(out.startswith("Usage: tesselon"), out)
                self.assertIn("--fullscreen", out)
                self.assertIn("--version", out)
        status, out, err = run_game("--version")
        self.assertEqual((status, out, err), (0, "tesselon %s\n" % project_version(), ""))

    def test_unknown_arguments_print_the_usage_on_stderr_and_exit_2(self):
        cases = [(["--bogus"], "--bogus"), (["-x", "--help"], "-x"),
                 (["--fullscreen", "extra"], "extra"), ([""], "")]
        for args, bad in cases:
            with self.subTest(args=args):
                status, out, err = run_game(*args)
                self.assertEqual((status, out), (2, ""))
                self.assertIn("unrecognised argument '%s'" % bad, err)
                self.assertIn("Usage: tesselon", err)

    def test_playing_still_needs_the_display(self):
        # The options that play reach the window library as before.
        for args in ([], ["--fullscreen"]):
            with self.subTest(args=args):
                status, out, _ = run_game(*args)
                self.assertEqual(status, 255)
                self.assertIn("glfwInit failed", out)


if __name__ == "__main__":
    harness.main()
