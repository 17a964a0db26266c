"""Helpers for the installation tests: installing the build into a temporary
prefix, running the installed launcher the way a player does (from some
folder, with HOME pointing at a temporary home), and playing one game to
its end so that the game saves its state.

The end-to-end harness (tests/e2e/harness.py) finds and drives the window;
the launcher replaces itself with the game (exec), so the process started
here is the game's own and its window is found by process id.
"""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
# The path above makes these importable.
import harness  # noqa: E402
from state_file import ALL_LOADED, STATE, load_messages, read  # noqa: E402
from board import (PANEL_BAND, PLAYER, START_BUTTON, cell_centre,  # noqa: E402
                   is_panel_band, is_start_button, near)

APP_ID = "org.tesselon.Tesselon"
ICON_SIZES = (48, 64, 128, 256)

# Paths below the prefix.
LAUNCHER = "bin/tesselon"
GAME = "libexec/tesselon/tesselon"
DATA = "share/tesselon/data"
DESKTOP = "share/applications/%s.desktop" % APP_ID
METAINFO = "share/metainfo/%s.metainfo.xml" % APP_ID
MANPAGE = "share/man/man6/tesselon.6.gz"
COPYRIGHT = "share/doc/tesselon/copyright"
CHANGELOG = "share/doc/tesselon/changelog.gz"
# The Debian package keeps the launcher where Debian keeps games' programs.
DEB_LAUNCHER = "games/tesselon"


def icon_path(size):
    return "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID)


# How long a key is held: the game reads held state once per update, so a
# press shorter than a stall of its loop could be missed.
KEY_HOLD = 0.25
# Seconds to wait for a screen, and for one input to show its effect
# before it is sent again (a busy display may drop one).
SCREEN_TIMEOUT = 60.0
RETRY_AFTER = 15.0

# The player's face on the start cell (4, 4) of the board and on the cell
# right of it, in the window at 640 by 480.
START_CELL = cell_centre(4, 4)
RIGHT_OF_START = cell_centre(5, 4)


def is_player(p):
    return near(p, PLAYER)


def temp_dir(test, prefix):
    """A temporary folder removed when the test ends (read-only or not).
    `test` is a test case, or a test class for a folder kept for the class."""
    path = tempfile.mkdtemp(prefix="tesselon-install-%s." % prefix)

    def remove():
        if not os.path.isdir(path):
            return
        for root, dirs, _ in os.walk(path):
            for d in dirs:
                full = os.path.join(root, d)
                if not os.path.islink(full):
                    os.chmod(full, 0o755)
        os.chmod(path, 0o755)
        shutil.rmtree(path, ignore_errors=True)

    if isinstance(test, type):
        test.addClassCleanup(remove)
    else:
        test.addCleanup(remove)
    return path


def read_only_dir(test):
    """An empty folder without write permission, to start the game from."""
    path = temp_dir(test, "start")
    os.chmod(path, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP)
    return path


def install(prefix):
    """cmake --install of the build folder into prefix; returns prefix."""
    result = subprocess.run(["cmake", "--install", harness.BUILD_DIR, "--prefix", prefix],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if result.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + result.stdout.decode(errors="replace"))
    return prefix


def player_env(home, **extra):
    """The environment of a player whose home is `home`: XDG_DATA_HOME unset
    unless given, sound through OpenAL's null device."""
    env = {"HOME": home, "XDG_DATA_HOME": None}
    env.update(extra)
    return env


class LauncherGame(harness.Game):
    """A harness game started through an installed launcher from `cwd`."""

    def __init__(self, launcher, cwd, env):
        super().__init__(env=env, with_data=False)
        self.launcher = launcher
        self.cwd = cwd
        self.saves = None

    def command(self):
        return [self.launcher]


def run_launcher(launcher, cwd, env, timeout=30):
    """Runs the launcher to its end without a display; returns (status, output)."""
    full = dict(os.environ)
    full.pop("DISPLAY", None)
    full.pop("WAYLAND_DISPLAY", None)
    for key, value in env.items():
        if value is None:
            full.pop(key, None)
        else:
            full[key] = value
    result = subprocess.run([launcher], cwd=cwd, env=full, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    return result.returncode, result.stdout.decode(errors="replace"), \
        result.stderr.decode(errors="replace")


def window_icon_sizes(window):
    """The sizes in the window's _NET_WM_ICON property, e.g. [(48, 48), ...]."""
    out = harness.run("xprop", "-len", "4000000", "-id", window, "_NET_WM_ICON", check=False)
    return [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\):", out)]


def shows(game, where, test):
    return test(game.screenshot().pixel(*where))


def wait_screen(game, where, test, what, timeout=SCREEN_TIMEOUT):
    """Waits for the pixel at where to pass test. With TESSELON_DEBUG_SHOTS
    naming a folder, a screenshot of a screen that did not come is kept
    there."""
    try:
        harness.wait_for(lambda: shows(game, where, test), timeout, what)
    except AssertionError:
        if os.environ.get("TESSELON_DEBUG_SHOTS"):
            try:
                game.screenshot(save_as=os.path.join(
                    os.environ["TESSELON_DEBUG_SHOTS"],
                    "%s-%d.png" % (what.replace(" ", "-"), time.time())))
            except (OSError, subprocess.SubprocessError):
                pass  # the failure being reported matters more
        raise


def act_until(game, action, where, test, what):
    """Runs action until the pixel at where passes test; the action is sent
    again when its effect has not shown after RETRY_AFTER seconds."""
    deadline = time.monotonic() + SCREEN_TIMEOUT
    while True:
        action()
        try:
            wait_screen(game, where, test, what, timeout=RETRY_AFTER)
            return
        except AssertionError:
            if time.monotonic() > deadline:
                raise


def hold_key(game, key):
    game.hold_key(key, KEY_HOLD)


def finish_a_game(game, state_path):
    """From the title menu: starts a game, ends it with the pause panel's quit
    choice, and waits until the state saved on the way back to the title
    menu is in state_path; returns it. Only keys are used: they are sent to
    the window itself, so another window on the display cannot take them."""
    before = read(state_path)
    act_until(game, lambda: hold_key(game, "Return"), START_CELL, is_player, "the game")
    # One step right, so that the cell to the left is trail.
    act_until(game, lambda: hold_key(game, "Right"), RIGHT_OF_START, is_player, "a step")
    act_until(game, lambda: hold_key(game, "Escape"), PANEL_BAND, is_panel_band,
              "the pause panel")
    # Left, towards the trail, moves the panel's choice from resume to quit
    # (towards a free cell the player would step); Return takes it.
    hold_key(game, "Left")
    time.sleep(KEY_HOLD)
    hold_key(game, "Return")
    return harness.wait_for(lambda: read(state_path) not in (None, before) and
                            read(state_path), SCREEN_TIMEOUT, "the state to be saved")


def start_game(test, launcher, cwd, env):
    """Starts the game through the launcher and waits for its title menu."""
    game = LauncherGame(launcher, cwd, env)
    game.start()
    test.addCleanup(game.stop)
    game.wait_window()
    game.activate()
    wait_screen(game, START_BUTTON, is_start_button, "the title menu")
    return game


def close_game(test, game):
    game.close()
    test.assertEqual(game.wait_exit(), 0, game.output())


def play_twice(test, launcher, env, saves):
    """The player's round trip through an installed launcher, started from a
    read-only folder: the window appears with its icons; a finished game
    leaves the state in `saves` and nothing in the start folder; a second
    start loads it. Returns the saved state."""
    start = read_only_dir(test)
    state_path = os.path.join(saves, STATE)

    game = start_game(test, launcher, start, env)
    test.assertEqual(sorted(window_icon_sizes(game.window)),
                     [(s, s) for s in ICON_SIZES], "window icons")
    saved = finish_a_game(game, state_path)
    close_game(test, game)

    test.assertEqual(os.listdir(start), [], "the start folder stays empty")
    test.assertTrue(os.path.islink(os.path.join(saves, "data")))

    again = start_game(test, launcher, start, env)
    test.assertEqual(load_messages(again), ALL_LOADED, again.output())
    close_game(test, again)
    test.assertEqual(os.listdir(start), [], "the start folder stays empty")
    return saved
