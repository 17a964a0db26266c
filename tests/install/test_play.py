"""The installed game as a player meets it: started through the launcher
from a read-only folder, it keeps its state in the player's data folder; a
second launch while it runs is refused."""

import os
import unittest

import installed
from installed import harness

ANOTHER_COPY_STATUS = 3


@harness.needs_display
class InstalledGameTest(unittest.TestCase):

    def setUp(self):
        prefix = installed.install(installed.temp_dir(self, "prefix"))
        self.launcher = os.path.join(prefix, installed.LAUNCHER)
        self.home = installed.temp_dir(self, "home")
        self.saves = os.path.join(self.home, ".local", "share", "tesselon")

    def test_saves_in_the_home_data_folder(self):
        installed.play_twice(self, self.launcher, installed.player_env(self.home), self.saves)

    def test_relative_xdg_data_home_is_ignored(self):
        env = installed.player_env(self.home, XDG_DATA_HOME="relative/share")
        installed.play_twice(self, self.launcher, env, self.saves)

    def test_second_launch_refused_while_the_first_runs(self):
        env = installed.player_env(self.home)
        first = installed.start_game(self, self.launcher, installed.read_only_dir(self), env)
        state = installed.read(os.path.join(self.saves, installed.STATE))
        second = installed.LauncherGame(self.launcher, installed.read_only_dir(self), env)
        self.addCleanup(second.stop)
        second.start()
        self.assertEqual(second.wait_exit(), ANOTHER_COPY_STATUS, second.output())
        self.assertIn("another copy of Tesselon is already running in %s, process %d;" %
                      (os.path.realpath(self.saves), first.process.pid), second.output())
        self.assertEqual(installed.read(os.path.join(self.saves, installed.STATE)), state)
        self.assertTrue(first.running())
        installed.close_game(self, first)


if __name__ == "__main__":
    harness.main()
