"""The release platform edition as a teacher uses it, against the local service, on a private 1920 × 1080 screen with
software OpenGL, driven by a real mouse and keyboard:

- the time from a tap on the sample lesson's tile to the lesson module's first frame, in a first and a second run of
  the program, the first of which has fetched the lesson's files;
- the peak memory of the program and of the web engine's processes, with the atom open, the slides panel and the HTML
  panel of a slide's notes, then the drawing overlay, and the window as large as the screen;
- whether memory keeps growing: the resident memory after a tenth and at the end of 1,000 strokes on the overlay,
  100 slides captured, and 50 lessons opened and closed.

bench/run.sh runs it; on its own: python3 -B bench/platform_bench.py [build/release/bin]. It takes about ten minutes.
With --openings N after the folder it only opens the lesson from its tile, in N runs of the program after the first;
with --strokes it only draws the 1,000 strokes, over the atom with the slides panel and a slide's notes open, and with
--slides it only captures the 100 slides there."""

import os
import pathlib
import subprocess
import sys
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[1]
OPENINGS = 0
if "--openings" in sys.argv:
    at = sys.argv.index("--openings")
    OPENINGS = int(sys.argv[at + 1])
    del sys.argv[at : at + 2]
STROKES = "--strokes" in sys.argv
if STROKES:
    sys.argv.remove("--strokes")
SLIDES = "--slides" in sys.argv
if SLIDES:
    sys.argv.remove("--slides")
if len(sys.argv) > 1:
    os.environ["LUMETRAS_BIN"] = str(pathlib.Path(sys.argv.pop(1)).resolve())
sys.path.insert(0, str(ROOT / "tests/e2e"))
import desktop  # noqa: E402
import lesson_walk  # noqa: E402
import slides_walk  # noqa: E402

desktop.WIDTH, desktop.HEIGHT = 1920, 1080
# In the window of 1024 × 700: the first slide's notes button, the menu bar's drawing button and its back button.
NOTES_BUTTON, DRAW_BUTTON, BACK_BUTTON = (54, 665), (845, 23), slides_walk.BACK_BUTTON
# What opening a lesson waits for in any case: the page's entry transition, then the chooser's fade-in, 0.4 s each.
FIXED = 0.8


def status(pid, field):
    """A memory figure of /proc/<pid>/status, in MB."""
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    return 0


def tree(pid):
    """The process and all that it started, the web engine's among them."""
    found, queue = [], [pid]
    while queue:
        current = queue.pop()
        found.append(current)
        for task in pathlib.Path(f"/proc/{current}/task").iterdir():
            children = (task / "children").read_text().split()
            queue.extend(int(child) for child in children)
    return found


def peaks(pid):
    """The program's own high-water mark, and the sum of those of its whole tree: an upper bound of what they all held
    at once, as pages that they share count once for each."""
    marks = {}
    for member in tree(pid):
        try:
            marks[member] = status(member, "VmHWM")
        except FileNotFoundError:
            pass
    return marks.get(pid, 0), sum(marks.values())


class Platform(slides_walk.Slides):
    test_captures_reorders_renames_deletes_and_shows_slides = None

    def picture(self):
        return desktop.Picture(self.home / "Xvfb_screen0")

    def resident(self):
        time.sleep(2)
        return status(self.program.pid, "VmRSS")

    def open_lesson(self):
        """From the apps page: the tile, then the atom in the chooser. Answers the seconds from the tap to the module's
        window and to its first frame, the chooser."""
        tile = self.see("the praxel tile", lambda picture: self.first(picture, lesson_walk.SHELL_BLUE, 60))
        began = time.monotonic()
        self.tap(tile)
        while not self.xdotool("search", "--onlyvisible", "--name", lesson_walk.TITLE):
            time.sleep(0.01)
        named = time.monotonic() - began
        while not self.first(self.picture(), lesson_walk.TILE, 60):
            if time.monotonic() - began > 60:
                raise AssertionError("The chooser did not show.")
            time.sleep(0.01)
        shown = time.monotonic() - began
        self.tap(self.see("the chooser", lambda picture: self.first(picture, lesson_walk.TILE, 60)))
        self.tap(self.see("the atoms page", lambda picture: self.first(picture, lesson_walk.TILE, 60)))
        self.see(
            "the atom",
            lambda picture: lesson_walk.is_red(self.at(picture, lesson_walk.NUCLEUS))
            and self.at(picture, lesson_walk.MIDDLE_SHELL) == lesson_walk.SHELL_BLUE,
        )
        return named, shown

    def close_lesson(self):
        self.tap(BACK_BUTTON)
        time.sleep(1.5)
        if self.picture().patch(lesson_walk.AMBER, 3000):
            self.press("Escape")  # the question whether to save the slides: no
        self.see("the apps page", lambda picture: self.first(picture, lesson_walk.SHELL_BLUE, 60))

    def restart(self):
        window = int(self.xdotool("search", "--onlyvisible", "--name", ".").split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        self.program.communicate(timeout=60)
        self.program = self.launch(desktop.BIN / "lumetras-platform", stderr=subprocess.DEVNULL)
        self.await_window()
        self.log_in_again()

    def stroke(self, index):
        x0, y0 = self.window[0], self.window[1]
        x, y = 150 + (index * 37) % 700, 120 + (index * 53) % 450
        moves = []
        for step in range(1, 6):
            moves += ["mousemove", x0 + x + step * 12, y0 + y + (step % 2) * 10, "sleep", "0.02"]
        self.xdotool("mousemove", x0 + x, y0 + y, "mousedown", 1, *moves, "mouseup", 1)

    def growth(self, name, count, act):
        for index in range(count):
            act(index)
            if index == count // 10 - 1:
                tenth = self.resident()
        end = self.resident()
        print(f"{name:42} resident after a tenth {tenth:4.0f} MB, at the end {end:4.0f} MB "
              f"({(end / tenth - 1) * 100:+.2f}%)   load {os.getloadavg()[0]:.1f}")

    def capture(self, index):
        # Each slide from a camera of its own: a new slide beside an unchanged one asks first.
        self.tap(slides_walk.ZOOM_IN if index % 20 < 10 else slides_walk.ZOOM_OUT)
        time.sleep(0.3)
        self.tap(slides_walk.ADD_BUTTON)
        time.sleep(0.8)
        if self.picture().patch(lesson_walk.AMBER, 3000):
            self.press("Return")
            time.sleep(0.5)

    def open_notes(self):
        self.tap(slides_walk.OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, slides_walk.ORANGE) == 1)
        self.tap(NOTES_BUTTON)
        time.sleep(5)

    def test_strokes(self):
        self.log_in()
        self.open_lesson()
        self.open_notes()
        self.tap(DRAW_BUTTON)
        time.sleep(3)
        self.await_window()
        self.growth("1,000 strokes", 1000, self.stroke)

    def test_slides(self):
        self.log_in()
        self.open_lesson()
        self.open_notes()
        self.growth("100 slides captured", 100, self.capture)

    def test_measures(self):
        self.log_in()
        first = self.open_lesson()
        self.close_lesson()
        self.restart()
        second = self.open_lesson()
        print(f"tile to the lesson module's window        first run {first[0]:5.2f} s   second run {second[0]:5.2f} s")
        print(f"  and to the chooser, faded in whole        first run {first[1]:5.2f} s   second run {second[1]:5.2f} s")
        print(f"  less the page's entry and the chooser's fade-in, {FIXED:.1f} s: first run {first[1] - FIXED:5.2f} s   "
              f"second run {second[1] - FIXED:5.2f} s")

        self.open_notes()
        with_panel = peaks(self.program.pid)
        self.tap(DRAW_BUTTON)
        time.sleep(3)
        window = self.xdotool("search", "--onlyvisible", "--name", lesson_walk.TITLE).split()[-1]
        self.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, 1920, 1080)
        time.sleep(5)
        full = peaks(self.program.pid)
        print(f"peak memory with the HTML panel            the program {with_panel[0]:4.0f} MB, with its processes "
              f"{with_panel[1]:4.0f} MB")
        print(f"  and the drawing overlay, at 1920 × 1080  the program {full[0]:4.0f} MB, with its processes "
              f"{full[1]:4.0f} MB")
        self.xdotool("windowmove", "--sync", window, 448, 190, "windowsize", "--sync", window, 1024, 700)
        time.sleep(3)
        self.await_window()

        growth = self.growth
        growth("1,000 strokes", 1000, self.stroke)
        self.tap(DRAW_BUTTON)
        time.sleep(2)

        self.growth("100 slides captured", 100, self.capture)
        self.close_lesson()

        def lesson(index):
            # The module comes back as it was left: the atom, its slides and the notes.
            self.tap(self.see("the praxel tile", lambda picture: self.first(picture, lesson_walk.SHELL_BLUE, 60)))
            self.see("the module", lambda _: self.xdotool("search", "--onlyvisible", "--name", lesson_walk.TITLE))
            time.sleep(2)
            self.close_lesson()

        growth("50 lessons opened and closed", 50, lesson)


    def test_opens_the_lesson(self):
        self.log_in()
        self.open_lesson()
        self.close_lesson()
        for _ in range(OPENINGS):
            self.restart()
            named, shown = self.open_lesson()
            print(f"tile to the module's window {named:5.2f} s, to the chooser faded in {shown:5.2f} s, "
                  f"less the page's entry and the fade-in {shown - FIXED:5.2f} s", flush=True)
            self.close_lesson()
        print("load average: " + " ".join(f"{value:.1f}" for value in os.getloadavg()))


if __name__ == "__main__":
    test = ("test_opens_the_lesson" if OPENINGS else "test_strokes" if STROKES else "test_slides" if SLIDES
            else "test_measures")
    unittest.main(argv=[sys.argv[0], "Platform." + test])
