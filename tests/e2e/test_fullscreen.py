"""Fullscreen on the test display: F11 makes the window cover the screen
with the board centred in it, F11 again brings back the 640 by 480 window
where it was, Alt+Enter does the same without the Enter reaching the game,
the artwork is reloaded at the level that suits each size, and
--fullscreen starts that way."""

import time
import unittest

import board
import harness
from test_loading import SUFFIX, level_for
from tracing import TracedGame, needs_strace

# Seconds for a switch to show and for the reload the new size starts.
SWITCH_TIMEOUT = 10.0
LOAD_TIME = 2.0


def screen_size():
    info = harness.run("xwininfo", "-root")
    fields = dict(l.strip().split(":", 1) for l in info.splitlines() if ":" in l)
    return int(fields["Width"]), int(fields["Height"])


def wait_size(game, size, what):
    def check():
        if not game.running():
            raise AssertionError("the game ended:\n" + game.output())
        shot = game.screenshot()
        return (shot.width, shot.height) == size and game.size() == size
    harness.wait_for(check, SWITCH_TIMEOUT, what)


def steady_floor_box(game):
    """The floor box once two screenshots in a row agree (the board has
    finished sliding in)."""
    seen = [None]

    def steady():
        box = floor_box(game.screenshot())
        same = box is not None and box == seen[0]
        seen[0] = box
        return box if same else None

    return harness.wait_for(steady, SWITCH_TIMEOUT, "the board to stand still")


def floor_box(img):
    """Bounding box of the board's free floor cells, sampled every 2 pixels."""
    xs, ys = [], []
    for y in range(0, img.height, 2):
        for x in range(0, img.width, 2):
            if board.near(img.pixel(x, y), board.FLOOR, 6):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


@harness.needs_display
class FullscreenTest(unittest.TestCase):

    def setUp(self):
        harness.require_data(self)

    def start(self, game, title=True):
        if title:  # the title menu's points are those of a 640 by 480 window
            board.start_on_title(self, game, "fullscreen")
            return game
        self.addCleanup(game.stop)
        game.start()
        game.wait_window()
        game.activate()
        return game

    def test_f11_covers_the_screen_with_the_board_centred_and_f11_restores(self):
        game = self.start(harness.Game())
        p = board.Player(game, "fullscreen")
        windowed_at = game.position()
        p.key("Return")
        p.wait_still_board()
        # The floor cells' box on the 640 by 480 window; sampled beside
        # each cell's centre, so it is not quite centred itself.
        windowed_box = steady_floor_box(game)
        full = screen_size()

        game.key("F11")
        wait_size(game, full, "the window to cover the screen")
        self.assertEqual(game.position(), (0, 0))

        # Centred and scaled to the screen's shorter side (the board is
        # square and spans 480 pixels' worth of the 640 by 480 window's
        # height): the same box, scaled about the centre of the window.
        scale = min(full) / 480
        cx, cy = full[0] / 2, full[1] / 2
        expected = (cx + (windowed_box[0] - 320) * scale, cy + (windowed_box[1] - 240) * scale,
                    cx + (windowed_box[2] - 320) * scale, cy + (windowed_box[3] - 240) * scale)

        seen = []

        def laid_out():
            seen[:] = [floor_box(game.screenshot())]
            box = seen[0]
            return box and all(abs(a - b) <= 2 * scale + 2 for a, b in zip(box, expected))

        try:
            harness.wait_for(laid_out, SWITCH_TIMEOUT, "the board centred")
        except AssertionError:
            self.fail("floor box %s at 640x480, %s fullscreen, expected about %s" %
                      (windowed_box, seen, expected))
        p.shot(save="board")

        game.key("F11")
        wait_size(game, (640, 480), "the window size back")
        self.assertEqual(game.position(), windowed_at)
        self.assertIsNotNone(p.wait_still_board().player())  # still the same game
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())

    def test_alt_enter_switches_and_its_enter_does_not_start_a_game(self):
        game = self.start(harness.Game())
        p = board.Player(game, "alt-enter")
        game.key("alt+Return")
        wait_size(game, screen_size(), "the window to cover the screen")
        game.key("alt+Return")
        wait_size(game, (640, 480), "the window size back")
        time.sleep(LOAD_TIME)
        # Still the title menu: Enter would have started a game.
        p.wait_title()
        # The window manager may leave the focus elsewhere after the switch.
        game.activate()
        p.key("Return")
        p.wait_still_board()  # a plain Enter still does
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())

    @needs_strace
    def test_the_art_level_follows_the_size(self):
        game = TracedGame()
        board.start_on_title(self, game, "fullscreen-art")
        self.assertEqual(game.opened_images("gfx"), ["gfx%s.png" % SUFFIX[level_for(640, 480)]])
        full = screen_size()
        for size in (full, (640, 480)):
            before = game.opened_images("gfx")
            game.key("F11")
            wait_size(game, size, "the window at %dx%d" % size)
            harness.wait_for(lambda: len(game.opened_images("gfx")) > len(before), LOAD_TIME * 3,
                             "the artwork reloaded at %dx%d" % size)
            self.assertEqual(game.opened_images("gfx")[-1], "gfx%s.png" % SUFFIX[level_for(*size)])
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())

    def test_fullscreen_option_starts_fullscreen(self):
        game = self.start(harness.Game(args=["--fullscreen"]), title=False)
        wait_size(game, screen_size(), "the window to cover the screen")
        game.key("F11")
        wait_size(game, (640, 480), "the window size")
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())


if __name__ == "__main__":
    harness.main()
