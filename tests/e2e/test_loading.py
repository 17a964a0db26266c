"""Loading the real asset pack: the staged loader runs without an error and
the title menu follows; a resize reloads the artwork at the resolution that
suits the new size."""

import unittest

import harness
from tracing import TracedGame, needs_strace

# The loader takes 17 updates (under 0.3 s at 60 Hz); a busy machine may
# take far longer.
LOAD_TIMEOUT = 20.0
# The loading screen clears to this colour (red, green, blue).
LOADING_CLEAR = (40, 40, 80)


def level_for(width, height):
    """Artwork level the loader picks for a window size."""
    if width >= 1231 or height >= 1231:
        return 4
    if width > 630 or height > 630:
        return 2
    return 1


SUFFIX = {1: "", 2: "-hd", 4: "-hd2"}


@harness.needs_display
class LoadingTest(unittest.TestCase):

    def test_real_assets_load_and_the_title_menu_follows(self):
        with harness.Game() as game:
            game.wait_window()

            # The title menu clears to dark blue and draws its artwork over
            # it: a blue picture of many colours, neither the black of the
            # start nor the loading screen's flat clear colour.
            def title_menu():
                if not game.running():
                    raise AssertionError("the game ended:\n" + game.output())
                shot = game.screenshot()
                counts = {}
                for y in range(0, shot.height, 4):
                    for x in range(0, shot.width, 4):
                        p = shot.pixel(x, y)
                        counts[p] = counts.get(p, 0) + 1
                r, g, b = max(counts, key=counts.get)
                if b > 2 * r and b > 2 * g and len(counts) > 50 and LOADING_CLEAR not in counts:
                    return shot
                return None

            shot = harness.wait_for(title_menu, LOAD_TIMEOUT, "the title menu")
            self.assertEqual((shot.width, shot.height), (640, 480))
            game.close()
            self.assertEqual(game.wait_exit(), 0, game.output())
            # Nothing of the game's on the console (OpenAL Soft may note at
            # exit that its device was left open).
            lines = [l for l in game.output().splitlines() if not l.startswith("AL lib:")]
            self.assertEqual(lines, [])

    @needs_strace
    def test_resize_reloads_the_artwork_at_the_new_resolution(self):
        game = TracedGame()
        try:
            game.start()
            game.wait_window()
            first = harness.wait_for(lambda: game.opened_images("gfx"), LOAD_TIMEOUT,
                                     "the board artwork to load")
            self.assertEqual(first, ["gfx-hd.png"], game.output())

            for width, height in ((1240, 700), (600, 400)):
                game.resize(width, height)
                harness.wait_for(lambda: game.size() != (0, 0), 5, "the resize")

                # A reload after the resize, at the level of the size the
                # window ended up with.
                def reloaded():
                    w, h = game.size()
                    opened = game.opened_images("gfx")
                    expected = "gfx%s.png" % SUFFIX[level_for(w, h)]
                    if len(opened) > len(first) and opened[-1] == expected:
                        return opened
                    return None

                try:
                    opened = harness.wait_for(reloaded, LOAD_TIMEOUT, "the reload")
                except AssertionError:
                    w, h = game.size()
                    self.fail("no reload at the level of %dx%d: %s"
                              % (w, h, game.opened_images("gfx")))
                first = opened
            self.assertTrue(game.running(), game.output())
            self.assertNotIn("Runtime Error", game.output())
            game.close()
            self.assertEqual(game.wait_exit(), 0, game.output())
        finally:
            game.stop()


if __name__ == "__main__":
    harness.main()
