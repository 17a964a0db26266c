"""Progress that lasts, with the real binary: a finished game's score and a
changed setting survive a restart, a damaged state file is reset record by
record and the game still plays, and the credits box opens from the title
menu and closes with the mouse and with Escape."""

import os
import time
import unittest

import board
import harness
import state_file
from board import back_on_title, flip_sound
from state_file import ALL_LOADED, STATE, first_run_settings, load_messages, make_state
from state_file import parse_state

# Seconds between screenshots, and how many in a row must match for the
# picture to count as still; a pause that lets a few updates run.
STILL_GAP = 0.4
STILL_SHOTS = 5
SETTLE = 1.0

# Window positions at 640 by 480 (virtual and window pixels agree).
START_KEY = "Return"
BRAND_LOGO = (570, 440)
# A grey tile field of the credits box, clear of its dials and pictures.
TESTCARD_GREY_AT = (160, 320)
# The title menu's score panel starts here (its lists are drawn right of it).
SCORE_PANEL_X = 500


# How long a key or button is held.
HOLD = 0.3


def wait_still(game, timeout=60.0):
    """Waits until the picture has not changed for STILL_SHOTS screenshots in
    a row (loading done, slides finished; one long loading step alone does
    not count as still)."""
    shots = [game.screenshot()]

    def still():
        time.sleep(STILL_GAP)
        now = game.screenshot()
        if now._rgb != shots[-1]._rgb:
            shots.clear()
        shots.append(now)
        return len(shots) >= STILL_SHOTS

    harness.wait_for(still, timeout, "the picture to settle")
    return shots[-1]


def wait_saved(game, before, timeout=20.0):
    """Waits until the state file holds something other than before."""
    return harness.wait_for(lambda: (state_file.text(game) or before) != before and state_file.text(game),
                            timeout, "the state to be saved")


def play_and_quit(game):
    """Starts a game from the title menu and ends it from the pause panel;
    returns the state saved on the way back to the title menu."""
    before = state_file.text(game) or ""
    game.hold_key(START_KEY, HOLD)
    wait_still(game)
    game.hold_key("Escape", HOLD)
    wait_still(game)
    game.hold_button(*board.QUIT_BUTTON, HOLD)
    return wait_saved(game, before)


def changed_columns(a, b):
    """x positions of the columns in which two same-size images differ."""
    return {x for y in range(a.height) for x in range(a.width) if a.pixel(x, y) != b.pixel(x, y)}


@harness.needs_display
class SavedStateTest(unittest.TestCase):

    def start_with_state(self, text):
        game = harness.Game()
        if text is not None:
            with open(game.path(STATE), "wb") as f:
                f.write(text.encode("latin-1") if isinstance(text, str) else text)
        game.start()
        self.addCleanup(game.stop)
        game.wait_window()
        game.activate()
        wait_still(game)
        return game

    def test_finished_game_survives_close_and_restart(self):
        badges = [False] * 256
        badges[31] = True
        scores = [0] * 60
        scores[10:13] = [900, 800, 700]  # best of mode 2 (the game's mode)
        scores[40:43] = [900, 800, 700]  # its last games
        seeded = make_state(first_run_settings(), badges, scores)

        game = self.start_with_state(seeded)
        self.assertEqual(load_messages(game), ALL_LOADED)
        saved = play_and_quit(game)
        harness.close_and_wait(self, game)

        # The finished game (score 0) is the newest of the last games; it is
        # not above any best entry; badge 31 and the settings are kept.
        settings, got_badges, got_scores = parse_state(saved)
        self.assertEqual(settings, first_run_settings())
        self.assertEqual(got_badges, badges)
        self.assertEqual(got_scores[10:20], [900, 800, 700] + [0] * 7)
        self.assertEqual(got_scores[40:50], [0, 900, 800, 700] + [0] * 6)

        # Start again with what was saved: five records loaded, the lists
        # show the scores (the title menu differs from an empty-table run
        # only in the score panel).
        again = self.start_with_state(saved)
        self.assertEqual(load_messages(again), ALL_LOADED)
        with_scores = again.screenshot()
        harness.close_and_wait(self, again)

        empty = self.start_with_state(make_state(first_run_settings(), [False] * 256, [0] * 60))
        without_scores = empty.screenshot()
        harness.close_and_wait(self, empty)
        columns = changed_columns(with_scores, without_scores)
        self.assertTrue(columns, "the saved scores do not show")
        self.assertGreaterEqual(min(columns), SCORE_PANEL_X)

    def test_sound_setting_is_saved_when_iconified_and_survives_a_restart(self):
        # A first run: the sound is on; the switch turns it off, and the
        # save on iconify stores that.
        game = self.start_with_state(None)
        self.assertEqual(load_messages(game), [])  # no state yet: nothing loaded
        flip_sound(game)
        self.assertFalse(os.path.exists(game.path(STATE)))  # nothing saved yet
        game.minimize()
        harness.wait_for(lambda: state_file.text(game), 15, "the save on iconify")
        saved = state_file.text(game)
        self.assertEqual(parse_state(saved)[0][5], 0)
        back_on_title(game)
        harness.close_and_wait(self, game)

        # The next run starts from that file: the same switch now turns the
        # sound on again, which only a loaded "off" explains, and the save
        # stores "on" with nothing else changed.
        again = self.start_with_state(saved)
        self.assertEqual(load_messages(again), ALL_LOADED)
        flip_sound(again)
        again.minimize()
        now = wait_saved(again, saved)
        settings = parse_state(saved)[0]
        settings[5] = 1
        self.assertEqual(now, make_state(settings, *parse_state(saved)[1:]))
        back_on_title(again)
        harness.close_and_wait(self, again)

    def test_damaged_state_is_reset_record_by_record_and_the_game_plays(self):
        scores = list(range(100, 160))
        settings = first_run_settings()
        settings[3] = 7
        fields = make_state(settings, [False] * 256, scores).split("|")
        fields[3] = "8"  # a setting edited by hand
        fields[state_file.MODE2_BEST0] = "99999"  # the best score of mode 2 edited by hand
        damaged = "|".join(fields)

        game = self.start_with_state(damaged)
        self.assertEqual(load_messages(game), [
            "Settings Checksum Invalid", "Badges Loaded", "Highscore 0 Loaded",
            "Highscore 1 Checksum Invalid", "Highscore 2 Loaded"])
        menu = game.screenshot()
        before = state_file.text(game)
        game.hold_key(START_KEY, HOLD)
        playing = wait_still(game)
        self.assertTrue(game.running(), game.output())
        self.assertNotEqual(changed_columns(menu, playing), set(),
                            "no game screen after the start key")
        game.hold_key("Escape", HOLD)
        wait_still(game)
        game.hold_button(*board.QUIT_BUTTON, HOLD)
        saved = wait_saved(game, before)
        harness.close_and_wait(self, game)

        settings, _, got = parse_state(saved)
        self.assertEqual(settings, first_run_settings())
        self.assertEqual(got[0:10], scores[0:10])      # mode 1 kept
        self.assertEqual(got[30:40], scores[30:40])
        self.assertEqual(got[10:20], [0] * 10)         # mode 2 reset, then one game
        self.assertEqual(got[40:50], [0] * 10)
        self.assertEqual(got[20:30], scores[20:30])    # mode 3 kept

    def test_garbage_state_file_is_reset_and_the_game_plays(self):
        empty_tables = ([False] * 256, [0] * 60)
        # An all-empty record reads as zeros whose checksum (0) holds: the
        # settings load as zeros (sound off), then the pad is clamped.
        zero_settings = [0] * 25
        zero_settings[10], zero_settings[11], zero_settings[12] = 64, 64, 10
        cases = [
            # Not UTF-8, read byte by byte; too few fields for any record.
            (b"\x80\x81\xfe|||-|99999999999999999999|\x00|", ["Invalid UTF-8!"], [],
             first_run_settings()),
            (b"|" * 5000, [], ALL_LOADED, zero_settings),
            (b"12345", [], [], first_run_settings()),
        ]
        for garbage, console, messages, settings in cases:
            with self.subTest(garbage=garbage[:20]):
                game = self.start_with_state(garbage)
                lines = game.output().splitlines()
                self.assertEqual(load_messages(game), messages)
                for line in console:
                    self.assertIn(line, lines)
                # What the game holds now is what it saves.
                game.minimize()
                saved = wait_saved(game, garbage.decode("latin-1"))
                self.assertEqual(saved, make_state(settings, *empty_tables))
                back_on_title(game)
                # The title menu starts a game: the board with the player.
                player = board.Player(game, "garbage")
                player.wait_title()
                game.hold_key(START_KEY, HOLD)
                self.assertIsNotNone(player.wait_still_board().player())
                harness.close_and_wait(self, game)

    def test_credits_box_opens_and_closes_with_mouse_and_escape(self):
        game = self.start_with_state(None)

        def grey():
            r, g, b = game.screenshot().pixel(*TESTCARD_GREY_AT)
            return all(abs(c - 128) <= 2 for c in (r, g, b))

        self.assertFalse(grey())
        game.hold_button(*BRAND_LOGO, HOLD)
        harness.wait_for(grey, 15, "the credits box to open")
        # A press anywhere closes it.
        time.sleep(SETTLE)
        game.hold_button(100, 100, HOLD)
        harness.wait_for(lambda: not grey(), 15, "the credits box to close")
        self.assertTrue(game.running(), game.output())

        time.sleep(SETTLE)
        game.hold_button(*BRAND_LOGO, HOLD)
        harness.wait_for(grey, 15, "the credits box to open again")
        time.sleep(SETTLE)
        game.hold_key("Escape", HOLD)
        harness.wait_for(lambda: not grey(), 15, "Escape to close the credits box")
        self.assertTrue(game.running(), game.output())
        harness.close_and_wait(self, game)


if __name__ == "__main__":
    harness.main()
