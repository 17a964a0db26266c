"""The game keeps running when its surroundings are wrong: no data folder,
single files missing, damaged PNG and WAV files (one of them Ogg data cut
short, as the game's sounds are all WAV files), and no sound device. Pictures
that could not be loaded are simply not drawn: the player still sees the
title menu, the playing screen and the pause panel, and the game plays."""

import os
import random
import unittest

import board
import harness


def data_copy(folder, change):
    """A data folder in `folder` of links to the build's files; change(rel)
    returns None to link a file, b"" or bytes to write instead, or False to
    leave it out."""
    source = os.path.join(harness.BUILD_DIR, "data")
    for root, dirs, files in os.walk(source):
        rel_root = os.path.relpath(root, source)
        os.makedirs(os.path.join(folder, "data", rel_root), exist_ok=True)
        for name in files:
            rel = os.path.normpath(os.path.join(rel_root, name))
            what = change(rel)
            dst = os.path.join(folder, "data", rel)
            if what is None:
                os.symlink(os.path.join(root, name), dst)
            elif what is not False:
                with open(dst, "wb") as f:
                    f.write(what)


def real(rel):
    with open(os.path.join(harness.BUILD_DIR, "data", rel), "rb") as f:
        return f.read()


def noise(n, seed):
    rnd = random.Random(seed)
    return bytes(rnd.randrange(256) for _ in range(n))


def ogg_cut_short():
    """The first page of an Ogg Vorbis stream, cut inside its identification
    packet, followed by garbage."""
    head = b"OggS\x00\x02" + b"\x00" * 8 + b"\x01\x00\x00\x00" + b"\x00" * 8 + b"\x01\x1e"
    return head + b"\x01vorbis\x00\x00\x00\x00\x02\x44\xac" + noise(40, 3)


BACKGROUND = (0, 0, 80)      # the title menu's and the playing screen's clear colour
PANEL_SHADE = (0, 0, 48)     # the title menu's score panel over it, without artwork
LOADING_CLEAR = (40, 40, 80)


def playing_without_board(img):
    """The playing screen with no board pictures: its clear colour where the
    cells would be, and no title menu left."""
    return (img.pixel(*board.cell_centre(2, 2)) == BACKGROUND and
            not board.is_start_button(img.pixel(*board.START_BUTTON)))


def wait_screen(p, test, what):
    """Waits for a screenshot that passes test(img)."""

    def check():
        if not p.game.running():
            raise AssertionError("the game ended while waiting for %s:\n%s"
                                 % (what, p.game.output()))
        img = p.shot()
        return img if img.width >= 640 and img.height >= 480 and test(img) else None

    return harness.wait_for(check, board.SCREEN_TIMEOUT, what)


def survives(test, p, playing=playing_without_board):
    """From the title menu: starts a game by key, steps, opens and closes the
    pause panel and resizes the window, checking at each stage that the
    player sees that screen; then closes the game."""
    game = p.game
    p.key("Return")
    wait_screen(p, playing, "the playing screen")
    for k in ("Down", "Left"):
        p.key(k)
        test.assertTrue(game.running(), game.output())
    p.key("Escape")
    p.wait_panel()
    p.key("Return")
    p.wait_panel_gone()
    # A resize reloads every picture and sound again; the game comes back
    # to its playing screen, scaled to the new size.
    game.resize(800, 600)

    def playing_at_800_by_600(img):
        if (img.width, img.height) != (800, 600) or img.pixel(795, 595) != BACKGROUND:
            return False
        x, y = board.cell_centre(2, 2)
        return img.pixel(x * 800 // 640, y * 600 // 480) == BACKGROUND

    wait_screen(p, playing_at_800_by_600, "the playing screen at 800 by 600")
    test.assertNotIn("Runtime Error", game.output())
    game.close()
    test.assertEqual(game.wait_exit(), 0, game.output())


def start(game, name):
    game.wait_window()
    game.activate()
    return board.Player(game, name)


@harness.needs_display
class DataFaultsTest(unittest.TestCase):

    def setUp(self):
        harness.require_data(self)

    def test_no_data_folder(self):
        with harness.Game(with_data=False) as game:
            p = start(game, "no-data")

            # Nothing but what the game draws itself: the title menu is its
            # clear colour with the score panel's shade; the playing screen
            # only its clear colour.
            def title(img):
                return (img.pixel(560, 240) == PANEL_SHADE and
                        img.pixel(200, 100) == BACKGROUND)

            wait_screen(p, title, "the title menu without artwork")
            survives(self, p, playing=lambda img: img.colours() == {bytes(BACKGROUND)})
            self.assertEqual([l for l in game.output().splitlines()
                              if not l.startswith("AL lib:")], [])

    def test_missing_single_files(self):
        gone = {"gfx.png", "gfx-hd.png", "gfx-hd2.png", "sfx/099.wav", "sfx/098.wav",
                "common/Buttons-hd.png", "fonts/editundo-hd.png"}
        game = harness.Game(with_data=False)
        self.addCleanup(game.stop)
        data_copy(game.folder, lambda rel: False if rel in gone else None)
        game.start()
        p = start(game, "missing")
        # No start button: wait for the loading screen to give way to the
        # title menu (neither the loading colour nor the black before it).
        seen = []

        def title(img):
            corner = img.pixel(5, 5)
            seen.append(corner not in (LOADING_CLEAR, (0, 0, 0)))
            return seen[-2:] == [True, True]

        wait_screen(p, title, "the title menu")
        # No board pictures: the playing screen is its clear colour where
        # the cells would be, and the game still runs and reacts.
        survives(self, p, playing=lambda img: img.pixel(*board.cell_centre(2, 2)) == BACKGROUND)

    def test_damaged_pictures_and_sounds(self):
        def change(rel):
            if rel == "gfx-hd.png":
                return real(rel)[:len(real(rel)) // 2]     # cut in the middle
            if rel == "menu-hd.png":
                return b""                                # empty
            if rel == "BadgesA-hd.png":
                return real(rel)[:8] + noise(4000, 1)      # signature, then noise
            if rel == "common/icons-hd.png":
                return b"\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff"
            if rel == "sfx/099.wav":
                return ogg_cut_short()                    # Ogg data in a WAV's place
            if rel == "sfx/098.wav":
                return real(rel)[:30]                     # cut inside the header
            if rel == "sfx/001.wav":
                data = bytearray(real(rel))
                data[40:44] = b"\xff\xff\xff\x7f"          # data chunk far too long
                return bytes(data)
            if rel == "sfx/002.wav":
                return noise(3000, 2)
            return None

        game = harness.Game(with_data=False)
        self.addCleanup(game.stop)
        data_copy(game.folder, change)
        game.start()
        p = start(game, "damaged")
        # The buttons are whole: the title menu shows its start button.
        p.wait_title()
        survives(self, p)


@harness.needs_display
class NoSoundDeviceTest(unittest.TestCase):

    def test_without_a_sound_device_the_game_says_so_and_plays_silently(self):
        harness.require_data(self)
        game = harness.Game()
        conf = game.path("no-device.conf")
        with open(conf, "w") as f:
            f.write("[general]\ndrivers=no-such-driver\n")
        game.env["ALSOFT_CONF"] = conf
        p = board.start_on_title(self, game, "silent")
        self.assertIn("OpenAl error: alcOpenDevice failed", game.output().splitlines())
        p.key("Return")
        walker = board.Walker(p, board.KeyboardSteps(p), 4, max_steps=4)
        self.assertEqual(walker.play(), 4)
        self.assertTrue(game.running(), game.output())
        game.close()
        self.assertEqual(game.wait_exit(), 0, game.output())


if __name__ == "__main__":
    harness.main()
