"""Taps shorter than one update, with the real binary: a click whose press
and release arrive together opens the credits box from the title menu's
brand logo and closes it again, and Return pressed and released together
starts a game from the title menu, every time out of ten."""

import time
import unittest

import board
import harness
from board import PAUSE_BUTTON, QUIT_BUTTON

TRIES = 10
# Seconds a tap's effect may take to show before the tap counts as lost.
ACT_TIMEOUT = 2.0
# How long the pause and quit buttons are held on the way back to the title
# menu (those presses are not under test).
HOLD = 0.1
# Seconds between screenshots while waiting for the title menu to stop moving.
STILL_GAP = 0.25

# Window positions at 640 by 480 (virtual and window pixels agree).
BRAND_LOGO = (570, 440)
# A grey tile field of the credits box, clear of its dials and pictures.
TESTCARD_GREY_AT = (160, 320)
# A point of the title menu away from its buttons: a press there closes the
# credits box.
AWAY = (100, 100)


def tap_key(game, name):
    """Presses and releases a key with no time between the two."""
    harness.run("xdotool", "key", "--delay", "0", "--window", game.window, name)


def happens(predicate):
    """Whether predicate comes true within ACT_TIMEOUT seconds."""
    try:
        harness.wait_for(predicate, ACT_TIMEOUT, "a tap to act")
        return True
    except AssertionError:
        return False


def wait_still(game):
    """Waits until two screenshots in a row agree (the title menu has slid in)."""
    last = [None]

    def still():
        time.sleep(STILL_GAP)
        now = game.screenshot()
        same = now == last[0]
        last[0] = now
        return same

    harness.wait_for(still, board.SCREEN_TIMEOUT, "the title menu to stop moving")


@harness.needs_display
class TapTest(unittest.TestCase):

    def setUp(self):
        harness.require_data(self)

    def test_clicks_open_and_close_the_credits_box_every_time(self):
        game = harness.Game()
        board.start_on_title(self, game, "tap-click")
        wait_still(game)

        def grey():
            r, g, b = game.screenshot().pixel(*TESTCARD_GREY_AT)
            return all(abs(c - 128) <= 2 for c in (r, g, b))

        self.assertFalse(grey())
        opened = closed = 0
        for _ in range(TRIES):
            game.click(*BRAND_LOGO)
            if not happens(grey):
                continue
            opened += 1
            game.click(*AWAY)
            if happens(lambda: not grey()):
                closed += 1
            else:
                break  # still open: the next click would only close it
        self.assertEqual((opened, closed), (TRIES, TRIES), "credits box opened, closed")
        harness.close_and_wait(self, game)

    def test_return_tapped_on_the_title_starts_a_game_every_time(self):
        game = harness.Game()
        p = board.start_on_title(self, game, "tap-key")
        started = 0
        for _ in range(TRIES):
            tap_key(game, "Return")
            if not happens(lambda: board.Screen(p.shot()).player()):
                continue
            started += 1
            # Back to the title menu: pause, quit, and the game-over sequence.
            game.hold_button(*PAUSE_BUTTON, HOLD)
            p.wait_panel()
            game.hold_button(*QUIT_BUTTON, HOLD)
            p.wait_title()
        self.assertEqual(started, TRIES, "games started")
        # The window's close button reaches the game as a tap as well.
        harness.close_and_wait(self, game)


if __name__ == "__main__":
    harness.main()
