"""The layering check, run on copies of the program's sources: the tree as
it stands passes; a planted back-include, a header the layer file forbids, a
window-system header outside the seam and a layer file that names a library
before listing it each fail, naming what is wrong and where."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-layers.py")
FOLDERS = ("runtime", "host", "input", "graphics", "audio", "music", "game")


def run_check(root):
    result = subprocess.run(
        [sys.executable, CHECK, "--root", root],
        capture_output=True,
        text=True,
        check=False,
    )
    return result.returncode, result.stdout


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.fresh_tree()

    def fresh_tree(self):
        """A new copy of the sources and the layer file in self.tmp."""
        self.tmp = tempfile.mkdtemp(prefix="tesselon-layers-")
        self.addCleanup(shutil.rmtree, self.tmp)
        for folder in FOLDERS:
            shutil.copytree(os.path.join(ROOT, folder), os.path.join(self.tmp, folder))
        os.makedirs(os.path.join(self.tmp, "cmake"))
        shutil.copy(os.path.join(ROOT, "cmake", "layers.txt"), os.path.join(self.tmp, "cmake"))

    def plant(self, path, line):
        """Adds an include line after the first line of a copied file;
        returns the line number it lands on."""
        full = os.path.join(self.tmp, path)
        with open(full, encoding="utf-8") as f:
            lines = f.readlines()
        lines.insert(1, line + "\n")
        with open(full, "w", encoding="utf-8") as f:
            f.writelines(lines)
        return 2

    def test_the_tree_as_it_stands_passes(self):
        status, out = run_check(self.tmp)
        self.assertEqual(status, 0, out)

    def test_planted_includes_fail_with_file_and_line(self):
        cases = [
            # (file, planted line, words the report must hold)
            ("graphics/device.cpp", '#include "game/myapp.h"', "a library above it"),
            ("input/device.cpp", '#include "host/host.h"', "a library above it"),
            ("runtime/gc.cpp", '#include "host/platform/files.h"', "a library above it"),
            ("audio/audio.cpp", '#include "input/device.h"', "a library it does not name"),
            ("graphics/device.cpp", "#include <GLFW/glfw3.h>", "only host/platform/"),
            ("game/text.cpp", "#include <GL/glx.h>", "only host/platform/"),
        ]
        for path, line, words in cases:
            with self.subTest(path=path, line=line):
                self.fresh_tree()
                number = self.plant(path, line)
                status, out = run_check(self.tmp)
                self.assertEqual(status, 1, out)
                self.assertIn(f"{path}:{number}:", out)
                self.assertIn(words, out)

    def test_a_cycle_of_includes_is_named(self):
        # A layer file in which the devices may use the host, and an include
        # that uses it: the host uses graphics and graphics the host.
        layers = os.path.join(self.tmp, "cmake", "layers.txt")
        with open(layers, encoding="utf-8") as f:
            text = f.read()
        text = text.replace(
            "graphics    graphics/          runtime platform",
            "graphics    graphics/          runtime platform host",
        )
        with open(layers, "w", encoding="utf-8") as f:
            f.write(text)
        self.plant("graphics/device.cpp", '#include "host/host.h"')
        status, out = run_check(self.tmp)
        self.assertEqual(status, 1, out)
        self.assertIn("host, which is not listed above it", out)
        self.assertIn("cycle among the libraries", out)


if __name__ == "__main__":
    unittest.main()
