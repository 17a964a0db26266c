"""Closing the window keeps what the player has earned: the state is saved
before the program ends, a finished game's score is entered first, a game
still in play is not scored, and a save that fails still lets the program
end with status 0 and leaves the old state file whole."""

import os
import shutil
import time
import unittest

import board
import harness
import state_file
from board import flip_sound
from state_file import MODE2_BEST0, MODE2_LAST0, STATE, leftovers, parse_state, read
from test_state_faults import old_state, start_game
from tracing import needs_strace, strace

# Updates run for a while after an input so that the game has acted on it.
SETTLE = 0.5


@harness.needs_display
class CloseTest(unittest.TestCase):

    def setUp(self):
        harness.require_data(self)

    def test_sound_switched_off_on_the_title_then_closed(self):
        game = start_game(self, harness.Game())
        self.assertFalse(os.path.exists(game.path(STATE)))
        flip_sound(game)
        time.sleep(SETTLE)
        harness.close_and_wait(self, game)
        settings, _, _ = parse_state(state_file.text(game))
        self.assertEqual(settings[5], 0)

        # The next start in the same folder has the sound off: the switch
        # shows it, and saving again writes the same state.
        again = harness.Game(with_data=False)
        shutil.rmtree(again.folder)
        again.folder = game.folder
        game.folder = again.folder + ".gone"  # the first Game's cleanup must not remove it
        start_game(self, again)
        self.assertIn("Settings Loaded", again.output())
        before = state_file.text(again)
        harness.close_and_wait(self, again)
        self.assertEqual(state_file.text(again), before)

    def test_badge_kept_when_closed_mid_game_and_the_game_not_scored(self):
        # No rule of the game awards a badge; the badge comes in with the
        # loaded state, and the sound switch makes the closing save differ
        # from the file it started with.
        game = harness.Game()
        with open(game.path(STATE), "wb") as f:
            f.write(old_state())
        start_game(self, game)
        flip_sound(game)
        p = board.Player(game, "close-mid-game")
        p.key("Return")
        walker = board.Walker(p, board.KeyboardSteps(p), min_steps=3, max_steps=3)
        walker.play()
        self.assertEqual(walker.count, 3, walker.trail)
        harness.close_and_wait(self, game)
        settings, badges, scores = parse_state(state_file.text(game))
        old_settings, old_badges, old_scores = parse_state(old_state().decode())
        self.assertEqual(settings[5], 0)
        self.assertEqual(settings[:5] + settings[6:], old_settings[:5] + old_settings[6:])
        self.assertEqual(badges, old_badges)
        self.assertTrue(badges[40])
        self.assertEqual(scores, old_scores)  # the game in play is not scored

    def test_game_ended_then_closed_during_the_game_over_sequence(self):
        game = start_game(self, harness.Game())
        p = board.Player(game, "close-game-over")
        p.key("Return")
        walker = board.Walker(p, board.KeyboardSteps(p), 40)
        walker.play()
        p.wait_game_over(save="closing")
        # The bars are full 0.3 s into the 1.5 s sequence; close at once.
        harness.close_and_wait(self, game)
        self.assertGreater(walker.score, 0, walker.trail)
        fields = state_file.text(game).split("|")
        self.assertEqual(int(fields[MODE2_BEST0]), walker.score, walker.trail)
        self.assertEqual(int(fields[MODE2_LAST0]), walker.score, walker.trail)
        parse_state(state_file.text(game))  # every checksum holds

    @needs_strace
    def test_close_while_the_save_fails_exits_0_and_keeps_the_old_file(self):
        for call, error in [("rename", "EXDEV"), ("fsync", "EIO")]:
            with self.subTest(call=call):
                game = harness.Game()
                with open(game.path(STATE), "wb") as f:
                    f.write(old_state())
                start_game(self, game)
                flip_sound(game)
                time.sleep(SETTLE)
                # Attached only now, so the fault meets the closing save.
                fault = strace(self, game, call, ["%s:error=%s" % (call, error)])
                game.close()
                self.assertEqual(game.wait_exit(), 0, game.output())
                fault.detach()
                self.assertTrue(fault.injected(), "the save never met the fault")
                self.assertEqual(read(game.path(STATE)), old_state())
                self.assertEqual(leftovers(game), [])

if __name__ == "__main__":
    harness.main()
