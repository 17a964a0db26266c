"""Frames are drawn only when they change, and then only the parts that
changed. Whatever the game shows must still be what a fresh whole render
draws: on every still screen (the credits box never stands still), after a
resize, after a walk across the board, and after another window has
covered it and gone away (the window system then asks for the picture
again, which is drawn whole). --render-every-frame and --full-redraw draw
whole frames and must show the same pixels."""

import os
import subprocess
import time
import unittest

import board
import harness

STILL_TIMEOUT = 15.0

# Window positions at 640 by 480 (virtual and window pixels agree).
BRAND_LOGO = (570, 440)
TESTCARD_GREY_AT = (160, 320)  # a grey tile field of the credits box
AWAY = (100, 100)              # a press here closes the credits box
CREDITS_SCROLL = 2.0           # seconds the credits box is left scrolling


def settled(p, what):
    """A screenshot that two more shots a moment apart agree with."""
    last = [None, None]

    def check():
        shot = p.shot()
        same = shot == last[0] == last[1]
        last[1], last[0] = last[0], shot
        return shot if same else None

    def slow_check():
        result = check()
        if result is None:
            time.sleep(0.15)
        return result

    return harness.wait_for(slow_check, STILL_TIMEOUT, what + " to stand still")


def cover_and_uncover(game):
    """Maps another window over the game's and closes it again."""
    x, y = game.position()
    w, h = game.size()
    title = "cover-%d" % os.getpid()
    cover = subprocess.Popen(["xmessage", "-title", title, "-geometry",
                              "%dx%d+%d+%d" % (w, h, x, y), "-bg", "magenta", "cover"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def shown():
            out = harness.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title,
                              check=False)
            return out.split() or None

        harness.wait_for(shown, 10, "the covering window")
        time.sleep(0.5)
    finally:
        cover.kill()
        cover.wait()
    game.activate()


@harness.needs_display
class PresentTest(unittest.TestCase):

    def setUp(self):
        harness.require_data(self)

    def start(self, args=()):
        game = harness.Game(args=args)
        return game, board.start_on_title(self, game, "present")

    def check_comes_back(self, game, p, what):
        """The settled picture of a screen, which covering the window and
        uncovering it must not change."""
        before = settled(p, what)
        cover_and_uncover(game)
        after = settled(p, what + " after it was uncovered")
        if after != before:
            p.shot(save="present-" + what.replace(" ", "-"))
        self.assertTrue(after == before,
                        "%s: the picture changed when the window was uncovered" % what)
        return before

    def paused(self, game, p, what):
        """Pauses the game and checks the settled pause panel."""
        p.key("Escape")
        p.wait_panel()
        self.check_comes_back(game, p, what)

    def resized(self, game, p, width, height):
        """Resizes the window and checks the settled picture at its new
        size, once the artwork has been loaded again for it."""
        before = game.size()
        game.resize(width, height)
        harness.wait_for(lambda: game.size() != before, 10, "the new size")
        time.sleep(1.0)
        return self.check_comes_back(game, p, "the picture at %dx%d" % (width, height))

    def screens(self, args=()):
        """Settled pictures of the still screens, each checked against the
        picture after an expose; also closes the game."""
        game, p = self.start(args)
        shots = {"title": self.check_comes_back(game, p, "the title menu")}
        p.key("Return")
        p.wait_still_board()
        self.check_comes_back(game, p, "a still board")
        self.paused(game, p, "the pause panel")
        # Quit: the game-over sequence hands over to the title menu, whose
        # lists now hold the game's score of 0.
        p.press_at(*board.QUIT_BUTTON)
        p.wait_game_over()
        p.wait_title()
        shots["title after a game"] = self.check_comes_back(game, p, "the title after a game")
        shots["title at 800x600"] = self.resized(game, p, 800, 600)
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())
        return shots

    def walk(self, p, steps):
        """Steps to a free neighbouring cell, one key at a time, each time
        once the player rests on a cell."""
        for _ in range(steps):
            s = p.wait_still_board()
            x, y = s.player()
            for name, (dx, dy) in board.MOVES.items():
                if s.free(x + dx, y + dy):
                    p.key(name)
                    break
            else:
                return

    def credits_open_and_closed(self, game, p):
        """Opens the credits box, lets its text scroll, and closes it."""
        def grey():
            r, g, b = p.shot().pixel(*TESTCARD_GREY_AT)
            return all(abs(c - 128) <= 2 for c in (r, g, b))

        p.press_at(*BRAND_LOGO)
        harness.wait_for(grey, STILL_TIMEOUT, "the credits box")
        time.sleep(CREDITS_SCROLL)
        p.press_at(*AWAY)
        harness.wait_for(lambda: not grey(), STILL_TIMEOUT, "the credits box to close")

    def played(self, args=()):
        """A game played through the changing screens: the credits box, a
        walk, the pause panel, a resize in play and a game over. At each
        settled checkpoint the picture must be the one an expose draws
        whole. Returns the title menu's picture after the credits box; also
        closes the game."""
        game, p = self.start(args)
        settled(p, "the title menu")
        self.credits_open_and_closed(game, p)
        shots = {"title after the credits box":
                 self.check_comes_back(game, p, "the title after the credits box")}
        p.key("Return")
        self.walk(p, 12)
        self.check_comes_back(game, p, "the board after a walk")
        self.paused(game, p, "the pause panel during a game")
        p.press_at(*board.RESUME_BUTTON)
        p.wait_panel_gone()
        self.resized(game, p, 720, 540)
        self.resized(game, p, 640, 480)
        self.walk(p, 6)
        p.key("Escape")
        p.wait_panel()
        p.press_at(*board.QUIT_BUTTON)
        p.wait_game_over()
        p.wait_title()
        # Its score lists hold this game's score, which differs between runs.
        self.check_comes_back(game, p, "the title after a game")
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())
        return shots

    def test_a_played_game_shows_what_whole_frames_draw(self):
        in_parts = self.played()
        whole = self.played(["--full-redraw"])
        for name in in_parts:
            self.assertTrue(in_parts[name] == whole[name],
                            "the %s differs with --full-redraw" % name)

    def test_every_still_screen_comes_back_and_matches_rendering_every_frame(self):
        changed_only = self.screens()
        every_frame = self.screens(["--render-every-frame"])
        # The boards differ from run to run (their tokens are random), the
        # loading screen, the game-over sequence and the credits box move
        # in every frame; the title menus must be the same to the pixel.
        for name in changed_only:
            self.assertTrue(changed_only[name] == every_frame[name],
                            "the %s differs with --render-every-frame" % name)


if __name__ == "__main__":
    harness.main()
