"""The periodic table's first start, its closing and its next start, and a start on a machine without OpenGL."""

import os
import pathlib
import subprocess
import time

import desktop

SPLASH_TILE, STAGE = 0x2F7AC6, 0x264367
PROGRESS_BAR = desktop.PROGRESS_BAR


class StartUp(desktop.Walk):
    def start(self):
        self.table = self.launch(desktop.BIN / "lumetras-table", stderr=subprocess.PIPE)
        self.await_window()

    def await_module(self):
        """Answers the window's id once the module has given it its title and the splash has gone."""

        def look(picture):
            x, y, _, height = self.window
            has_splash = picture.at(x + 2, y + height - 3) == PROGRESS_BAR
            return not has_splash and self.xdotool("search", "--name", "^Lumetras : RevedizaVarez$")

        return int(self.wait("the module", look))

    def watch_progress(self):
        """Follows the splash's bar until the splash begins to fade. Answers the fractions of the bar's full length at
        which it stood still, in order, the furthest that it reached, and how many seconds after the first look it came
        to three sevenths (0 when it was there at the first look)."""
        x, y, width, height = self.window
        row, length = y + height - 3, width - 2
        stops, former, furthest, begun, deadline = [], 0, 0, time.monotonic(), time.monotonic() + 60
        to_three_sevenths = None
        while time.monotonic() < deadline:
            picture = desktop.Picture(self.home / "Xvfb_screen0")
            run = next((step for step in range(length) if picture.at(x + 1 + step, row) != PROGRESS_BAR), length)
            if former and not run:
                break
            if run and run == former and (not stops or stops[-1] != round(run / length, 2)):
                stops.append(round(run / length, 2))
                if folder := os.environ.get("LUMETRAS_SHOTS"):
                    picture.save(pathlib.Path(folder, f"the-splash-at-{stops[-1]}.png"))
            if to_three_sevenths is None and run >= round(3 / 7 * length) - 1:
                to_three_sevenths = time.monotonic() - begun if former else 0
            former, furthest = run, max(furthest, run)
            time.sleep(0.1)
        return stops, furthest / length, to_three_sevenths

    def assert_ends_with(self, code):
        _, console = self.table.communicate(timeout=60)
        self.assertEqual(self.table.returncode, code, console)
        return console

    def test_starts_closes_and_reopens_where_it_was(self):
        self.start()
        self.assertEqual(self.window[2:], (1024, 700))
        self.wait("the splash", lambda picture: bool(picture.patch(SPLASH_TILE) and picture.patch(PROGRESS_BAR, 100)))
        # Seven steps: the graphics are prepared two seconds after the third ends, so the bar waits at three sevenths,
        # then goes on. The bar eases towards each step frame by frame: on a machine so busy that it was first seen
        # there, or took over a second to get there, the wait may be over when it arrives. How far it gets before the
        # splash fades depends on how soon the module's first frames are painted.
        stops, furthest, to_three_sevenths = self.watch_progress()
        self.assertEqual(stops, sorted(stops))
        self.assertIsNotNone(to_three_sevenths, stops)
        if 0 < to_three_sevenths < 1:
            self.assertIn(round(3 / 7, 2), stops)
        self.assertGreater(furthest, 3.2 / 7, stops)
        window = self.await_module()

        storage = self.data / "lumetras"
        self.assertEqual((storage / "version.txt").read_text(), "1.5.892")
        tables = "(?s)^\n-+\n +LUMETRAS INSTALLATION.*Theme Settings.*Hardware Settings.*baselineConstrained.*-$"
        self.assertRegex((storage / "inf.txt").read_text(), tables)
        self.assertTrue((storage / "help/help_en.pdf").read_bytes().startswith(b"%PDF"))

        self.xdotool("windowmove", "--sync", window, 60, 40, "windowsize", "--sync", window, 1300, 800)
        self.wait("the larger window", lambda picture: picture.at(1355, 835))
        desktop.ask_to_close(self.env["DISPLAY"], window)
        self.assertNotRegex(self.assert_ends_with(0), r"\[(ERROR|WARNING)")

        self.start()
        self.assertEqual(self.window, (60, 40, 1300, 800))
        desktop.ask_to_close(self.env["DISPLAY"], self.await_module())
        self.assert_ends_with(0)

    def test_says_so_when_there_is_no_opengl(self):
        self.env["QT_XCB_GL_INTEGRATION"] = "none"
        self.start()
        self.wait("the notice", lambda picture: picture.patch(STAGE, 500_000))
        self.press("space")
        self.assertIn("does not offer OpenGL 3.3", self.assert_ends_with(1))
