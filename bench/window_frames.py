"""The real window's frames as the screen shows them, at 1920 × 1080 with software OpenGL: how many frames a second
reach the screen, and the program's processor time a frame (all of its threads, the renderer's among them), while the
table is dragged round with the left button, while it turns by F8, and while a lesson plays (the sample atom in the
platform edition, played round and round by the player bar's loop and play buttons), without and then with the text
panel of a slide's notes, a web view, over it, and while the model is dragged round beside that panel.

The X server keeps its screen in a file; this reads the whole of it a few hundred times a second and counts a frame
each time the picture settles into one unlike the last, so that a frame half copied to the screen is not counted twice.
The server draws the pointer into that file too, so the pointer is hidden while anything is counted: the control, the
pointer moved over the still table with no button held, has to count no frame.

F8 turns the table by a step at every frame until the pan limit holds it, some 145 frames on, the last 25 of them ever
shorter steps. So the turn is measured over its first four seconds, which at the frame clock's 30 frames a second come
before its end on any machine; should the picture stand still before, the figures are those of the frames up to then.

    python3 -B bench/window_frames.py [FOLDER...] [--seconds N] [--rounds N]

Each FOLDER holds the release programs (build/release/bin by default); with several, each round measures them in turn,
so that they meet the same load. Each measure lasts N seconds (10), and the rounds are N (1)."""

import ctypes
import mmap
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[1]


def option(name, default):
    if name not in sys.argv:
        return default
    at = sys.argv.index(name)
    value = float(sys.argv[at + 1])
    del sys.argv[at : at + 2]
    return value


SECONDS = option("--seconds", 10)
ROUNDS = int(option("--rounds", 1))
# Each folder's rows are named as it was given.
FOLDERS = {name: pathlib.Path(name).resolve() for name in sys.argv[1:]} or {"build/release/bin": ROOT / "build/release/bin"}
del sys.argv[1:]
os.environ["LUMETRAS_BIN"] = str(next(iter(FOLDERS.values())))
sys.path.insert(0, str(ROOT / "bench"))
sys.path.insert(0, str(ROOT / "tests/e2e"))
import desktop  # noqa: E402
import platform_bench  # noqa: E402
import program_bench  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
desktop.WIDTH, desktop.HEIGHT = WIDTH, HEIGHT
# The player bar's loop and play buttons in the window as large as the screen.
LOOP_BUTTON, PLAY_BUTTON = (94, 1056), (136, 1056)
# A drag across the middle of the table, from one side to the other and back, in steps of 10 ms; and one across the
# lesson's model, right of its text panel.
DRAG_FROM, DRAG_TO, DRAG_STEPS = (560, 560), (1360, 560), 100
MODEL_FROM, MODEL_TO = (1100, 450), (1700, 450)
# How long the turn by F8 is measured, and how long it may stand still before it is taken to have ended.
TURN, STILL = 4, 1.5


class HiddenPointer:
    """Hides the pointer on that screen for as long as the connection that asked stays open."""

    def __init__(self, display):
        self.x11, fixes = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXfixes.so.3")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        fixes.XFixesHideCursor.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.connection = self.x11.XOpenDisplay(display.encode())
        if not self.connection:
            raise RuntimeError(f"No connection to the screen {display}.")
        fixes.XFixesHideCursor(self.connection, self.x11.XDefaultRootWindow(self.connection))
        self.x11.XSync(self.connection, 0)

    def close(self):
        self.x11.XCloseDisplay(self.connection)


def frames(framebuffer, pid, seconds, until_still=False):
    """Counts the pictures that the screen settles into over that many seconds, or, until_still, up to the last of
    them before the screen stood still for a while. Answers frames a second, milliseconds of processor time a frame
    and the cores used, over that time."""
    with open(framebuffer, "rb") as file, mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ) as screen:
        start = len(screen) - WIDTH * HEIGHT * 4
        read = lambda: screen[start:]
        settled, last, count = read(), None, 0
        used = program_bench.processor_seconds(pid)
        began = ended = time.monotonic()
        ended_used = used
        while (now := time.monotonic()) - began < seconds and not (until_still and count and now - ended > STILL):
            time.sleep(0.001)
            picture = read()
            if picture == last and picture != settled:
                settled, count = picture, count + 1
                ended, ended_used = time.monotonic(), program_bench.processor_seconds(pid)
            last = picture
        if not until_still:
            ended, ended_used = time.monotonic(), program_bench.processor_seconds(pid)
    elapsed, used = ended - began, ended_used - used
    if not elapsed:
        return 0.0, float("nan"), 0.0
    return count / elapsed, used * 1000 / count if count else float("nan"), used / elapsed


def report(folder, what, measured):
    rate, per_frame, cores = measured
    load = " ".join(f"{value:.1f}" for value in os.getloadavg())
    name = next(name for name, path in FOLDERS.items() if path == folder)
    print(f"{name:20} {what:31} {rate:5.1f} frames a second   {per_frame:6.1f} ms of "
          f"processor a frame   {cores:5.2f} cores   load {load}", flush=True)


def sweep(button, start=DRAG_FROM, end=DRAG_TO):
    """The pointer across the table and back, round and round for the measure's length, with that button held (or
    none)."""
    moves = []
    for step in range(int((SECONDS + 2) * 100)):
        phase = abs(step % (2 * DRAG_STEPS) - DRAG_STEPS) / DRAG_STEPS
        x = start[0] + (end[0] - start[0]) * phase
        moves += ["mousemove", round(x), start[1], "sleep", "0.01"]
    press = ["mousedown", 1] if button else []
    release = ["mouseup", 1] if button else []
    return ["mousemove", *start, *press, *moves, *release]


def table(folder):
    program = folder / "lumetras-table"
    with tempfile.TemporaryDirectory() as home:
        screen = program_bench.Screen(pathlib.Path(home))
        pointer = None
        try:
            # The first run leaves the window as large as the screen for the second.
            process, window, _ = program_bench.start(screen, program)
            time.sleep(2)
            screen.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WIDTH, HEIGHT)
            time.sleep(2)
            program_bench.stop(screen, process, window)
            process, window, _ = program_bench.start(screen, program)
            time.sleep(8)  # the cubes have flown in and the camera has come to rest
            pointer = HiddenPointer(screen.env["DISPLAY"])
            framebuffer = pathlib.Path(home, "Xvfb_screen0")
            report(folder, "the table, still", frames(framebuffer, process.pid, SECONDS / 3))
            sweeps = lambda button: subprocess.Popen(["xdotool", *map(str, sweep(button))], env=screen.env)
            moving = sweeps(False)
            report(folder, "the pointer over it, no button", frames(framebuffer, process.pid, SECONDS))
            moving.wait()
            # The turn first: a drag may leave the camera at the pan limit, where F8 would not turn it.
            screen.xdotool("windowfocus", "--sync", window, "key", "F8")
            report(folder, "the table turning (F8)", frames(framebuffer, process.pid, TURN, until_still=True))
            if shots := os.environ.get("LUMETRAS_SHOTS"):
                screen.picture().save(pathlib.Path(shots, "table-turned.png"))
            screen.xdotool("key", "F8")
            moving = sweeps(True)
            time.sleep(1)
            report(folder, "the table dragged round", frames(framebuffer, process.pid, SECONDS))
            moving.wait()
            program_bench.stop(screen, process, window)
        finally:
            if pointer:
                pointer.close()
            screen.close()


class Lesson(platform_bench.Platform):
    def test_a_lesson_playing(self):
        self.log_in()
        self.open_lesson()
        window = self.xdotool("search", "--onlyvisible", "--name", platform_bench.lesson_walk.TITLE).split()[-1]
        self.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WIDTH, HEIGHT)
        time.sleep(5)
        pointer = HiddenPointer(self.env["DISPLAY"])
        self.addCleanup(pointer.close)
        framebuffer = self.home / "Xvfb_screen0"
        report(desktop.BIN, "the atom, still", frames(framebuffer, self.program.pid, SECONDS / 3))
        # The lesson is two seconds long: the player bar's loop button plays it round again. (The space bar would press
        # the button again, which has the focus once clicked.)
        self.xdotool("mousemove", *LOOP_BUTTON, "click", 1)
        time.sleep(1)
        self.xdotool("mousemove", *PLAY_BUTTON, "click", 1, "mousemove", 5, 5)
        time.sleep(1)
        measured = frames(framebuffer, self.program.pid, SECONDS)
        if shots := os.environ.get("LUMETRAS_SHOTS"):
            self.picture().save(pathlib.Path(shots, "lesson-playing.png"))
        report(desktop.BIN, "the atom's lesson playing", measured)
        self.assertGreater(measured[0], 1, "the lesson did not play")
        # The notes' panel opens where the walks open it, in the window's first place and size, and the lesson plays
        # on round under it.
        self.xdotool("windowmove", "--sync", window, *self.window[:2], "windowsize", "--sync", window, *self.window[2:])
        time.sleep(1)
        self.open_notes()
        self.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WIDTH, HEIGHT)
        time.sleep(3)
        measured = frames(framebuffer, self.program.pid, SECONDS)
        if shots := os.environ.get("LUMETRAS_SHOTS"):
            self.picture().save(pathlib.Path(shots, "lesson-playing-text-panel.png"))
        report(desktop.BIN, "the lesson, its text panel shown", measured)
        # The lesson stands still under the panel; a drag over the model turns its camera there.
        moving = subprocess.Popen(["xdotool", *map(str, sweep(True, MODEL_FROM, MODEL_TO))], env=self.env)
        time.sleep(1)
        measured = frames(framebuffer, self.program.pid, SECONDS)
        moving.wait()
        if shots := os.environ.get("LUMETRAS_SHOTS"):
            self.picture().save(pathlib.Path(shots, "lesson-turned-text-panel.png"))
        report(desktop.BIN, "the model dragged, text panel", measured)


# The walks' and the platform benchmark's own tests are not run here.
for name in dir(platform_bench.Platform):
    if name.startswith("test_"):
        setattr(Lesson, name, None)


if __name__ == "__main__":
    for _ in range(ROUNDS):
        for folder in FOLDERS.values():
            desktop.BIN = folder
            table(folder)
            lesson = unittest.defaultTestLoader.loadTestsFromTestCase(Lesson)
            result = unittest.TextTestRunner(verbosity=0).run(lesson)
            if not result.wasSuccessful():
                sys.exit(1)
