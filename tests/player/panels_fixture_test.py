"""The lesson player's panels in a real window, under a real mouse and keyboard: the breadcrumb trail, the display
tool's search and settings panels and an editing recorder bar of the fixture program. It searches, filters by a group,
adds a subtitle and types its text, and opens the camera chooser, in English at 1024 x 700 and in German at
1920 x 1080; with LUMETRAS_SHOTS set, in each of the four languages at both sizes, each step leaving a picture."""

import os
import pathlib
import subprocess
import sys
import time
import unittest

BUILD = os.environ.get("LUMETRAS_BUILD_DIR")
if BUILD:
    os.environ.setdefault("LUMETRAS_BIN", str(pathlib.Path(BUILD, "bin")))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))

import desktop  # noqa: E402 (reads LUMETRAS_BIN)

WHITE = 0xFFFFFF
# The prompt's rows and the amber of a selected subtitle's bar.
AMBER = 0xFFC047


class Panels(desktop.Walk):
    size = (1024, 700)
    language = "en"

    def setUp(self):
        # The screen must hold the larger window; the pictures read the screen's size from the module.
        former = desktop.WIDTH, desktop.HEIGHT
        desktop.WIDTH, desktop.HEIGHT = max(1600, self.size[0] + 640), max(1000, self.size[1] + 320)
        self.addCleanup(lambda: setattr(desktop, "WIDTH", former[0]) or setattr(desktop, "HEIGHT", former[1]))
        super().setUp()
        program = self.launch(
            desktop.BIN / "player_panels_fixture", self.language, *map(str, self.size), stdout=subprocess.PIPE
        )
        self.places = {}
        for line in program.stdout:
            if line.strip() == "ready":
                break
            name, x, y = line.split()
            self.places[name] = (int(x), int(y))
        self.await_window()

    def see(self, what, look):
        return self.wait(f"player-panels {self.language} {self.size[0]}x{self.size[1]} {what}", look, 30)

    def tap(self, name, dx=0, dy=0):
        x, y = self.places[name]
        self.click((self.window[0] + x + dx, self.window[1] + y + dy))

    def count(self, picture, color):
        return sum(1 for _, _, found in picture.samples(8) if found == color)

    def test_panels(self):
        whites = self.see("start", lambda picture: self.count(picture, WHITE) > 200 and self.count(picture, WHITE))

        self.tap("search")
        self.type("fe")
        self.see("search", lambda picture: self.count(picture, WHITE) != whites and self.count(picture, WHITE))
        self.tap("back")
        self.see("tree again", lambda picture: self.count(picture, WHITE))

        self.tap("row2")
        self.see("filtered", lambda picture: self.count(picture, WHITE))

        self.tap("subtitle")
        self.see("new subtitle", lambda picture: self.count(picture, AMBER) > 0 and self.count(picture, AMBER))
        # The prompt rises once the caption is down, and takes the keyboard a moment after it arrived.
        time.sleep(1.5)
        self.type("Aorta")
        self.see("subtitle text", lambda picture: self.count(picture, WHITE))

        self.tap("lock")
        self.see("camera chooser", lambda picture: self.count(picture, WHITE))


class PanelsLarge(Panels):
    size = (1920, 1080)
    language = "de"


if os.environ.get("LUMETRAS_SHOTS"):
    for language in ("en", "pt-br", "de", "es"):
        for base in (Panels, PanelsLarge):
            if language != base.language:
                name = f"{base.__name__}_{language.replace('-', '_')}"
                globals()[name] = type(name, (base,), {"language": language})


if __name__ == "__main__":
    unittest.main()
