"""The state file when things go wrong around a save or a load: a state that
cannot be read, a working folder the game may not write to, system calls of
the save failing (no space, a failed sync, a rename across devices) or the
process killed in the middle of it. The old state is never lost or mixed
with the new one, and the game goes on."""

import os
import shutil
import signal
import subprocess
import time
import unittest

import board
import harness
from board import back_on_title, flip_sound
from state_file import (ALL_LOADED, STATE, first_run_settings, leftovers, load_messages,
                        make_state, parse_state, read)
from tracing import Strace, needs_strace, strace

# Runs the game as user "nobody".
AS_NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"]


def old_state():
    """A state unlike a first run's in every record."""
    settings = first_run_settings()
    settings[3] = 7
    badges = [False] * 256
    badges[40] = True
    scores = [0] * 60
    scores[10:13] = [321, 123, 12]
    scores[40:43] = [12, 321, 123]
    return make_state(settings, badges, scores).encode("ascii")


def start_game(test, game):
    board.start_on_title(test, game, "state")
    return game


def flipped(state):
    """The state after one press of the sound switch."""
    settings, badges, scores = parse_state(state.decode())
    settings[5] = 1 - settings[5]
    return make_state(settings, badges, scores).encode()


def wait_no_leftovers(game):
    harness.wait_for(lambda: not leftovers(game), 5, "the temporary file to be removed")


@harness.needs_display
class StateFaultsTest(unittest.TestCase):

    def setUp(self):
        harness.require_data(self)

    def test_state_file_that_cannot_be_read_is_no_saved_state(self):
        # A folder where the file should be cannot be read as a file, even
        # by root; saving then cannot replace it either.
        game = harness.Game()
        os.mkdir(game.path(STATE))
        start_game(self, game)
        self.assertEqual(load_messages(game), [])
        watch = strace(self, game, "rename")
        game.minimize()
        # The save ran to its rename, which failed, and cleaned up.
        failed = harness.wait_for(lambda: watch.on_state("rename"), 10, "the save on iconify")
        self.assertIn("= -1 E", failed[0])
        wait_no_leftovers(game)
        self.assertTrue(os.path.isdir(game.path(STATE)))
        back_on_title(game)
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv") and shutil.which("strace"),
                         "needs root to run the game as another user, and strace")
    def test_read_only_working_folder_keeps_the_old_state(self):
        # Root may write anywhere, so the game runs as "nobody" in a folder
        # that belongs to root.
        game = harness.Game(wrapper=AS_NOBODY)
        self.addCleanup(game.stop)
        os.chmod(game.folder, 0o755)
        reach = subprocess.run(
            AS_NOBODY + ["sh", "-c", 'test -x "$0" && test -r "$1"', harness.BINARY,
                         os.path.join(game.folder, "data", "gfx.png")], check=False)
        if reach.returncode != 0:
            self.skipTest("user nobody cannot reach the binary, its data or the temporary folder")
        with open(game.path(STATE), "wb") as f:
            f.write(old_state())
        os.chmod(game.path(STATE), 0o644)
        start_game(self, game)
        self.assertEqual(load_messages(game), ALL_LOADED)
        flip_sound(game)
        watch = strace(self, game, "openat")
        game.minimize()
        # The save tried to make its temporary file and was refused.
        refused = harness.wait_for(lambda: watch.on_state("openat"), 10, "the save on iconify")
        self.assertIn("= -1 EACCES", refused[0])
        self.assertEqual(read(game.path(STATE)), old_state())
        self.assertEqual(leftovers(game), [])
        back_on_title(game)
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())

    def failing_save_then_whole_save(self, call, error):
        """While `call` fails on the state file the old file stays; once the
        fault has ended, the next save writes the whole new state."""
        game = harness.Game()
        with open(game.path(STATE), "wb") as f:
            f.write(old_state())
        start_game(self, game)
        self.assertEqual(load_messages(game), ALL_LOADED)
        flip_sound(game)
        fault = strace(self, game, call, ["%s:error=%s" % (call, error)])
        game.minimize()
        harness.wait_for(fault.injected, 10, "the save to meet the fault")
        wait_no_leftovers(game)
        self.assertEqual(read(game.path(STATE)), old_state())
        fault.detach()

        back_on_title(game)
        self.assertTrue(game.running(), game.output())
        game.minimize()
        harness.wait_for(lambda: read(game.path(STATE)) != old_state(), 10,
                         "the next save on iconify")
        self.assertEqual(read(game.path(STATE)), flipped(old_state()))
        self.assertEqual(leftovers(game), [])
        back_on_title(game)
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())

    @needs_strace
    def test_failing_write_keeps_the_old_file_and_the_next_save_is_whole(self):
        # Every write of the game fails while strace is attached, which is
        # only around the save: the sanitizer build keeps running too.
        self.failing_save_then_whole_save("write", "ENOSPC")

    @needs_strace
    def test_failing_sync_keeps_the_old_file_and_the_next_save_is_whole(self):
        self.failing_save_then_whole_save("fsync", "EIO")

    @needs_strace
    def test_failing_rename_keeps_the_old_file_and_the_next_save_is_whole(self):
        self.failing_save_then_whole_save("rename", "EXDEV")

    @needs_strace
    def test_killed_at_the_rename_the_next_start_loads_the_old_state(self):
        game = harness.Game()
        folder = game.folder
        with open(game.path(STATE), "wb") as f:
            f.write(old_state())
        start_game(self, game)
        flip_sound(game)
        fault = strace(self, game, "rename", ["rename:signal=SIGKILL"])
        game.minimize()
        game.process.wait(timeout=15)
        fault.detach()
        self.assertTrue(fault.killed_at_rename())
        self.assertEqual(read(game.path(STATE)), old_state())
        temps = leftovers(game)
        self.assertEqual(len(temps), 1, temps)  # the whole new state, never renamed
        self.assertEqual(read(temps[0]), flipped(old_state()))
        game._output.close()
        game._output = None
        old_file = os.stat(game.path(STATE)).st_ino

        # The next run in the same folder: the old state, not the leftover.
        again = harness.Game(with_data=False)
        shutil.rmtree(again.folder)
        again.folder = folder
        start_game(self, again)
        self.assertEqual(load_messages(again), ALL_LOADED)
        again.minimize()
        # A save puts a new file in place of the old one and removes the
        # killed save's temporary file.
        harness.wait_for(lambda: os.stat(again.path(STATE)).st_ino != old_file, 10,
                         "the save on iconify")
        self.assertEqual(read(again.path(STATE)), old_state())
        harness.wait_for(lambda: not leftovers(again), 10, "the leftover's removal")
        back_on_title(again)
        again.close()
        self.assertEqual(again.wait_exit(), 0, again.output())

    @needs_strace
    def test_killed_around_saves_the_file_is_always_old_or_new(self):
        """Each run flips the sound setting and saves by iconifying; the save
        is slowed down (its sync and its rename wait) so that SIGKILL can be
        aimed across it: from the moment its temporary file appears until
        after it has finished."""
        a = old_state()
        game = harness.Game()
        self.addCleanup(game.stop)
        with open(game.path(STATE), "wb") as f:
            f.write(a)
        delay = 0.4
        slow = ["fsync:delay_enter=%d" % (delay * 1e6), "rename:delay_enter=%d" % (delay * 1e6)]
        # Seconds after the temporary file appears: inside the write and the
        # sync, inside the rename's wait, and well after the save.
        kills = [0.0, 0.1, 0.25, 0.5, 0.65, 3 * delay, 4 * delay]
        saved = inside = 0
        for i, after in enumerate(kills):
            before = read(game.path(STATE))
            old_temps = set(leftovers(game))
            game.start()
            game.wait_window()
            game.activate()
            board.Player(game, "kill").wait_title()
            flip_sound(game)
            tracer = Strace(game, "fsync,rename", slow, name="strace-%d" % i)
            game.minimize()
            # Polled closely: the kill is timed from this moment.
            deadline = time.monotonic() + 10
            while not (set(leftovers(game)) - old_temps or read(game.path(STATE)) != before):
                if time.monotonic() > deadline:
                    self.fail("run %d: the save did not begin" % i)
                time.sleep(0.005)
            time.sleep(after)
            game.process.send_signal(signal.SIGKILL)
            game.process.wait(timeout=10)
            tracer.detach()
            game._output.close()
            game._output = None
            now = read(game.path(STATE))
            self.assertIn(now, (before, flipped(before)), "run %d left a mixed state" % i)
            if now != before:
                saved += 1
            elif set(leftovers(game)) - old_temps:
                inside += 1  # killed after the save began, before its rename
        print("\n%d of %d killed runs had saved, %d were killed inside the save"
              % (saved, len(kills), inside), flush=True)
        self.assertGreaterEqual(saved, 1, "no killed run had saved")
        self.assertGreaterEqual(inside, 1, "no kill landed inside a save")


if __name__ == "__main__":
    harness.main()
