"""The drawing canvas over the periodic table's 3D view under a real mouse and keyboard: a translucent stroke that
crosses itself is no deeper at the crossing, Ctrl+Z takes the stroke away and Ctrl+Y brings it back."""

import os
import pathlib
import sys
import time

BUILD = os.environ.get("LUMETRAS_BUILD_DIR")
if BUILD:
    os.environ.setdefault("LUMETRAS_BIN", str(pathlib.Path(BUILD, "bin")))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))

import desktop  # noqa: E402 (reads LUMETRAS_BIN)

# A loop in the window that crosses its own first leg at CROSSING; ONCE lies on that leg where it is drawn only once.
LOOP = [(250, 300), (330, 300), (410, 300), (470, 300), (490, 360), (450, 420), (390, 420), (390, 360), (390, 300),
        (390, 240), (390, 200)]
CROSSING, ONCE = (390, 300), (290, 300)
AREA = (200, 180, 520, 450)


class DrawingOverTheTable(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.launch(desktop.BIN / "drawing_table")
        self.await_window()

    def point(self, x, y):
        return self.window[0] + x, self.window[1] + y

    def still(self, what):
        """The screen once it stops changing, with the mouse outside the window."""
        self.xdotool("mousemove", desktop.WIDTH - 5, desktop.HEIGHT - 5)
        screen = self.wait(what, lambda picture: bytes(picture.bytes))
        if folder := os.environ.get("LUMETRAS_SHOTS"):
            picture = desktop.Picture.__new__(desktop.Picture)
            picture.bytes = screen
            picture.save(pathlib.Path(folder, "drawing-table-" + what.replace(" ", "-") + ".png"))
        return screen

    def at(self, screen, point):
        x, y = self.point(*point)
        offset = (y * desktop.WIDTH + x) * 4
        return screen[offset + 2] << 16 | screen[offset + 1] << 8 | screen[offset]

    def area(self, screen):
        left, top, right, bottom = AREA
        return [self.at(screen, (x, y)) for y in range(top, bottom, 2) for x in range(left, right, 2)]

    def draw(self, points):
        self.xdotool("mousemove", *self.point(*points[0]))
        time.sleep(0.3)
        self.xdotool("mousedown", 1)
        for point in points[1:]:
            time.sleep(0.15)
            self.xdotool("mousemove", *self.point(*point))
        time.sleep(0.3)
        self.xdotool("mouseup", 1)

    def test_a_stroke_crossing_itself_is_even_and_undo_and_redo_take_it_away_and_back(self):
        # The table flies in, and the canvas is laid over it once the splash has gone.
        time.sleep(12)
        before = self.still("the table")
        self.draw(LOOP)
        after = self.still("the stroke")

        def coverage(point):
            under, now = self.at(before, point) >> 16, self.at(after, point) >> 16
            return (now - under) / (0xFF - under)

        self.assertAlmostEqual(coverage(ONCE), 0.5, delta=0.06)
        self.assertAlmostEqual(coverage(CROSSING), coverage(ONCE), delta=0.06)

        self.press("ctrl+z")
        self.assertEqual(self.area(self.still("undone")), self.area(before))
        self.press("ctrl+y")
        self.assertEqual(self.area(self.still("redone")), self.area(after))


if __name__ == "__main__":
    import unittest

    unittest.main()
