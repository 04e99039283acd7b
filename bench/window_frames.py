"""The real window's frames as the screen shows them, at 1920 × 1080 with software OpenGL: how many frames a second
reach the screen, and the program's processor time a frame (all of its threads, the renderer's among them), while the
table turns by F8 and while a lesson plays (the sample atom in the platform edition, played round and round by the
player bar's loop and play buttons).

The X server keeps its screen in a file; this reads rows of it a thousand times a second and counts a frame each time
the picture settles into one unlike the last, so that a frame half copied to the screen is not counted twice.

    python3 -B bench/window_frames.py [FOLDER] [--seconds N]

FOLDER holds the release programs (build/release/bin by default); each is measured for N seconds (15)."""

import mmap
import os
import pathlib
import sys
import tempfile
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[1]
SECONDS = 15
if "--seconds" in sys.argv:
    at = sys.argv.index("--seconds")
    SECONDS = float(sys.argv[at + 1])
    del sys.argv[at : at + 2]
if len(sys.argv) > 1:
    os.environ["LUMETRAS_BIN"] = str(pathlib.Path(sys.argv.pop(1)).resolve())
sys.path.insert(0, str(ROOT / "bench"))
sys.path.insert(0, str(ROOT / "tests/e2e"))
import desktop  # noqa: E402
import platform_bench  # noqa: E402
import program_bench  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
desktop.WIDTH, desktop.HEIGHT = WIDTH, HEIGHT
# The player bar's loop and play buttons in the window as large as the screen.
LOOP_BUTTON, PLAY_BUTTON = (94, 1056), (136, 1056)


def frames(framebuffer, pid, seconds):
    """Counts the pictures that the screen settles into over that many seconds, and the program's processor seconds
    meanwhile. Answers frames a second and milliseconds of processor time a frame."""
    with open(framebuffer, "rb") as file, mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ) as screen:
        start = len(screen) - WIDTH * HEIGHT * 4
        # Rows across the middle of the screen, where the table and the atom are; every pixel of each.
        rows = [start + y * WIDTH * 4 for y in range(HEIGHT // 8, HEIGHT * 7 // 8, HEIGHT // 16)]
        read = lambda: b"".join(screen[row : row + WIDTH * 4] for row in rows)
        settled, last, count = read(), None, 0
        used, began = program_bench.processor_seconds(pid), time.monotonic()
        while time.monotonic() - began < seconds:
            time.sleep(0.001)
            now = read()
            if now == last and now != settled:
                settled, count = now, count + 1
            last = now
        elapsed = time.monotonic() - began
        used = program_bench.processor_seconds(pid) - used
    return count / elapsed, used * 1000 / count if count else float("nan"), used / elapsed


def report(what, measured):
    rate, per_frame, share = measured
    load = " ".join(f"{value:.1f}" for value in os.getloadavg())
    print(f"{what:34} {rate:5.1f} frames a second   {per_frame:6.1f} ms of processor a frame   "
          f"{share * 100:5.0f}% of a core   load {load}", flush=True)


def table():
    program = desktop.BIN / "lumetras-table"
    with tempfile.TemporaryDirectory() as folder:
        screen = program_bench.Screen(pathlib.Path(folder))
        try:
            # The first run leaves the window as large as the screen for the second.
            process, window, _ = program_bench.start(screen, program)
            time.sleep(2)
            screen.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WIDTH, HEIGHT)
            time.sleep(2)
            program_bench.stop(screen, process, window)
            process, window, _ = program_bench.start(screen, program)
            time.sleep(8)  # the cubes have flown in and the camera has come to rest
            framebuffer = pathlib.Path(folder, "Xvfb_screen0")
            report("the table, still", frames(framebuffer, process.pid, SECONDS / 3))
            screen.xdotool("windowfocus", "--sync", window, "key", "F8")
            time.sleep(1)
            report("the table turning (F8)", frames(framebuffer, process.pid, SECONDS))
            if shots := os.environ.get("LUMETRAS_SHOTS"):
                screen.picture().save(pathlib.Path(shots, "table-turning.png"))
            screen.xdotool("key", "F8")
            program_bench.stop(screen, process, window)
        finally:
            screen.close()


class Lesson(platform_bench.Platform):
    def test_a_lesson_playing(self):
        self.log_in()
        self.open_lesson()
        window = self.xdotool("search", "--onlyvisible", "--name", platform_bench.lesson_walk.TITLE).split()[-1]
        self.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WIDTH, HEIGHT)
        time.sleep(5)
        framebuffer = self.home / "Xvfb_screen0"
        report("the atom, still", frames(framebuffer, self.program.pid, SECONDS / 3))
        # The lesson is two seconds long: the player bar's loop button plays it round again. (The space bar would press
        # the button again, which has the focus once clicked.)
        self.xdotool("mousemove", *LOOP_BUTTON, "click", 1)
        time.sleep(1)
        self.xdotool("mousemove", *PLAY_BUTTON, "click", 1, "mousemove", 5, 5)
        time.sleep(1)
        measured = frames(framebuffer, self.program.pid, SECONDS)
        if shots := os.environ.get("LUMETRAS_SHOTS"):
            self.picture().save(pathlib.Path(shots, "lesson-playing.png"))
        report("the atom's lesson playing", measured)
        self.assertGreater(measured[0], 1, "the lesson did not play")


# The walks' and the platform benchmark's own tests are not run here.
for name in dir(platform_bench.Platform):
    if name.startswith("test_"):
        setattr(Lesson, name, None)


if __name__ == "__main__":
    table()
    unittest.main(argv=[sys.argv[0], "Lesson"], verbosity=0)
