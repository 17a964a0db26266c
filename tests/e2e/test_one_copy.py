"""One running copy per data folder: a second start in a folder where the
game already runs says so on standard error and exits 3 before it reads or
writes the state, while the first copy plays on and saves; a copy killed
outright leaves no lock behind, so the next start runs and loads its state."""

import os
import time
import unittest

import harness
import state_file
from board import flip_sound
from state_file import ALL_LOADED, STATE, leftovers, load_messages, parse_state, read
from test_state_faults import old_state, start_game

ANOTHER_COPY_STATUS = 3
ANOTHER_COPY = "tesselon: another copy of Tesselon is already running in %s, process %d;"
# Updates run for a while after an input so that the game has acted on it.
SETTLE = 0.5


def second_copy(first):
    """A Game run from the first one's working folder."""
    game = harness.Game(with_data=False)
    game.cwd = first.folder
    return game


@harness.needs_display
class OneCopyTest(unittest.TestCase):

    def setUp(self):
        harness.require_data(self)

    def refuse(self, first):
        """Starts a second copy on first's folder; asserts it is refused and
        returns what it printed."""
        second = second_copy(first)
        self.addCleanup(second.stop)
        second.start()
        status = second.wait_exit()
        out = second.output()
        self.assertEqual(status, ANOTHER_COPY_STATUS, out)
        self.assertEqual(out.splitlines(), [
            (ANOTHER_COPY % (os.path.realpath(first.folder), first.process.pid)) +
            " close it first (two copies would overwrite each other's saved games)."])
        return out

    def test_second_start_refused_while_the_first_plays_on_and_saves(self):
        first = harness.Game()
        with open(first.path(STATE), "wb") as f:
            f.write(old_state())
        start_game(self, first)
        self.refuse(first)
        # Nothing was read or written on the way out.
        self.assertEqual(read(first.path(STATE)), old_state())
        self.assertEqual(leftovers(first), [])
        self.assertTrue(first.running())

        # The first copy still saves: the sound switch, then iconify.
        flip_sound(first)
        time.sleep(SETTLE)
        first.minimize()
        saved = harness.wait_for(lambda: read(first.path(STATE)) != old_state() and
                                 state_file.text(first), 20, "the save on iconify")
        self.assertEqual(parse_state(saved)[0][5], 0)
        self.refuse(first)  # still refused while iconified
        first.activate()
        harness.close_and_wait(self, first)
        self.assertEqual(state_file.text(first), saved)

    def test_killed_copy_leaves_no_lock_and_the_next_start_loads_its_state(self):
        first = harness.Game()
        with open(first.path(STATE), "wb") as f:
            f.write(old_state())
        start_game(self, first)
        first.process.kill()  # SIGKILL: no chance to clean up
        first.process.wait()

        again = second_copy(first)
        start_game(self, again)
        self.assertEqual(load_messages(again), ALL_LOADED, again.output())
        self.assertNotIn("another copy", again.output())
        harness.close_and_wait(self, again)
        self.assertEqual(read(first.path(STATE)), old_state())


if __name__ == "__main__":
    harness.main()
