"""A lesson hour in short: the release platform edition on a private screen, logged in against the local service, in
the sample lesson, under a seeded random hand that taps, drags, turns the wheel and presses keys over the lesson's
screens and bars, opening help, panels and whatever else it meets, and takes the lesson up again wherever it left it.

    python3 -B tools/build/lesson_soak.py [--minutes 20] [--seed 1] [--heaptrack FILE [--keep MINUTES]...]

Every half minute it notes the program's resident memory and, apart from it, that of the web engine's processes; at the
end it prints them, with the growth from the end of the first tenth. A sample shows whatever the hand has open at that
moment (an overlay's canvas is 32 MB), so the run fails when the program's floor grows by 2% or more: the lowest sample
of the last tenth against the lowest of the second. Each sample also counts, since the one before, how often the hand
had left the lesson's window for a dialog of the system's or another screen and was brought back, how often it had to
sign in again, and how often it was freed from a screen that had not changed at all since the last look (a question,
the slides' order mode); with LUMETRAS_SHOTS set, a picture of the screen goes into that folder at each sample, to show
where the hand is.

LUMETRAS_BIN chooses the programs (the release build's by default). With --heaptrack the program runs under
heaptrack, whose record goes to FILE.zst; --keep copies it as it stands at that minute, so that
`heaptrack_print -f FILE.zst -d FILE.atMINUTES.zst` shows what was taken and kept in between.
"""

import argparse
import os
import pathlib
import random
import shutil
import subprocess
import sys
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests/e2e"))
import desktop  # noqa: E402
import lesson_walk  # noqa: E402
import slides_walk  # noqa: E402

OPTIONS = argparse.Namespace(minutes=20.0, seed=1, heaptrack=None, keep=[])
# The player bar along the bottom and the menu bar along the top of the 1024 x 700 window, where most controls are.
BOTTOM_BAR, MENU_BAR = (600, 700), (0, 45)
# The button that opens the slides panel, the first slide's notes button and the menu button, in the same window.
SLIDES_BUTTON, NOTES_BUTTON, MENU_BUTTON = slides_walk.OPEN_BUTTON, (54, 665), (78, 23)
# The menu bar's button that opens and closes the drawing overlay, in the same window.
DRAW_BUTTON = (844, 23)
# The menu bar's back, log-out and full-screen buttons, which the hand leaves alone: it stays in the lesson's screens.
SPARED = [slides_walk.BACK_BUTTON, (948, 23), (999, 23)]
# Ways out of what takes every tap but its own buttons and no key: a question's middle and right-hand buttons (OK, or
# No), and the slide panel's order button, whose place the order mode's OK takes.
WAYS_OUT = [(512, 406), (658, 411), slides_walk.ORDER_BUTTON]
KEYS = ["Escape", "Tab", "space", "Return", "Left", "Right", "Up", "Down", "F1", "ctrl+z", "Delete", "a"]
SAMPLE_SECONDS = 30


def status(pid, field):
    """A figure of /proc/<pid>/status in MB; 0 once the process has gone."""
    try:
        for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    except FileNotFoundError:
        pass
    return 0


def descendants(pid):
    found, queue = [], [pid]
    while queue:
        current = queue.pop()
        try:
            for task in pathlib.Path(f"/proc/{current}/task").iterdir():
                children = [int(child) for child in (task / "children").read_text().split()]
                found.extend(children)
                queue.extend(children)
        except FileNotFoundError:
            pass
    return found


class LessonSoak(slides_walk.Slides):
    test_captures_reorders_renames_deletes_and_shows_slides = None
    test_keeps_the_text_typed_into_each_slide_through_a_switch_the_show_and_a_save = None

    def start_platform(self):
        # As desktop.Walk's, with the console in a file: a pipe that nobody reads would stop a program that talks.
        service_data = self.home / "service"
        made = subprocess.run(
            [desktop.BIN / "lumetras-service", "add-user", "teacher", "--data", service_data],
            env=self.env, capture_output=True, text=True, check=True,
        )
        self.password = made.stdout.strip()
        service = self.launch(desktop.BIN / "lumetras-service", "serve", "--data", service_data, stdout=subprocess.PIPE)
        self.env["LUMETRAS_SERVICE_URL"] = service.stdout.readline().strip()
        self.console = open(self.home / "console.txt", "w")
        self.addCleanup(self.console.close)
        prefix = ["heaptrack", "-o", OPTIONS.heaptrack] if OPTIONS.heaptrack else []
        self.launcher = self.program = self.launch(*prefix, desktop.BIN / "lumetras-platform", stderr=self.console)
        self.await_window()

    def program_pid(self):
        """The program itself, below heaptrack where it runs under it."""
        if not OPTIONS.heaptrack:
            return self.launcher.pid
        for pid in descendants(self.launcher.pid):
            if pathlib.Path(f"/proc/{pid}/comm").read_text().strip() == "lumetras-platfo":
                return pid
        return self.launcher.pid

    def view(self):
        """The window's pixels, a few of them, to see whether anything has changed."""
        x0, y0, width, height = self.window
        picture = desktop.Picture(self.home / "Xvfb_screen0")
        return [picture.at(x0 + x, y0 + y) for y in range(0, height, 8) for x in range(0, width, 8)]

    def is_in_lesson(self):
        return bool(self.xdotool("search", "--onlyvisible", "--name", lesson_walk.TITLE))

    def take_up_the_lesson(self):
        """Back to the lesson from wherever the hand has left the program: a dialog, a panel, the apps page."""
        for attempt in range(3):
            # A dialog of the system's, such as the file chooser, is a window of its own that takes every key.
            windows = self.xdotool("search", "--onlyvisible", "--name", ".").split()
            if self.is_in_lesson() and len(windows) == 1:
                return
            self.away += attempt == 0
            self.press("Escape")
            time.sleep(0.5)
        self.await_window()
        picture = desktop.Picture(self.home / "Xvfb_screen0")
        if desktop.shows_login_form(picture):
            self.signed_in_again += 1
            self.sign_in(self.password)
            self.see("the next page", lambda p: not desktop.shows_login_form(p))
            picture = desktop.Picture(self.home / "Xvfb_screen0")
            if picture.patch(lesson_walk.WHITE, int(self.window[2] * self.window[3] * 0.6)):
                self.press("Tab", "Tab", "Tab", "Tab", "space", "Tab", "space")
            time.sleep(2)
            picture = desktop.Picture(self.home / "Xvfb_screen0")
        if self.first(picture, lesson_walk.SHELL_BLUE, 60):
            self.open_the_atoms_page()
        self.free_the_hand()

    def free_the_hand(self):
        """Where the screen has not changed at all since the last look, the hand has met something that takes every tap
        and key but a button or two of its own, such as a question or the slides' order mode: one way out after another,
        until the screen changes."""
        view = self.view()
        if view != self.former_view:
            self.former_view = view
            return
        self.stuck += 1
        for way_out in WAYS_OUT:
            self.tap(way_out)
            time.sleep(1)
            if self.view() != view:
                break
        self.former_view = self.view()

    def act(self, hand):
        x0, y0, width, height = self.window
        choice = hand.random()
        if choice < 0.05:
            # The slides panel, and the text panel of a slide's notes, which a hand seldom finds by chance.
            self.tap(hand.choice([SLIDES_BUTTON, NOTES_BUTTON, MENU_BUTTON]))
        elif choice < 0.55:
            band = hand.choice([BOTTOM_BAR, MENU_BAR, (45, 600), (45, 600)])
            point = (hand.randrange(width), hand.randrange(min(band[0], height - 1), min(band[1], height)))
            if all(abs(point[0] - x) > 25 or abs(point[1] - y) > 25 for x, y in SPARED):
                self.tap(point)
        elif choice < 0.7:
            start = (hand.randrange(100, width - 100), hand.randrange(100, height - 150))
            end = (start[0] + hand.randint(-200, 200), start[1] + hand.randint(-150, 150))
            self.drag(start, end, steps=hand.randint(3, 12))
        elif choice < 0.8:
            self.xdotool("mousemove", x0 + hand.randrange(width), y0 + hand.randrange(height))
            self.xdotool("click", "--repeat", hand.randint(1, 5), hand.choice([4, 5]))
        elif choice < 0.95:
            self.press(hand.choice(KEYS))
        else:
            self.xdotool("mousemove", x0 + hand.randrange(width), y0 + hand.randrange(height))
            self.xdotool("click", "--repeat", "2", "--delay", "60", "1")
        time.sleep(hand.uniform(0.05, 0.4))

    def test_memory_over_a_lesson(self):
        self.open_atom()
        # The slides panel and the first slide's notes in the text panel, which start the web engine.
        self.tap(SLIDES_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, slides_walk.ORANGE) == 1)
        self.tap(NOTES_BUTTON)
        time.sleep(5)
        # The drawing overlay opened and closed twice, with a stroke each time, so that what its first openings set up
        # for good (its shaders, the textures of its tiles) stands before the first tenth: the soak measures what a
        # lesson goes on taking.
        for _ in range(2):
            self.tap(DRAW_BUTTON)
            time.sleep(3)
            self.drag((300, 300), (600, 400), steps=8)
            time.sleep(1)
            self.tap(DRAW_BUTTON)
            time.sleep(3)
        hand = random.Random(OPTIONS.seed)
        self.away = self.signed_in_again = self.stuck = 0
        self.former_view = None
        shots = os.environ.get("LUMETRAS_SHOTS")
        began = time.monotonic()
        end = began + OPTIONS.minutes * 60
        samples, actions, next_sample = [], 0, began
        while time.monotonic() < end:
            self.assertIsNone(self.launcher.poll(), (self.home / "console.txt").read_text()[-3000:])
            if OPTIONS.keep and time.monotonic() - began >= OPTIONS.keep[0] * 60:
                # What heaptrack has recorded so far, to compare with the end.
                kept = f"{OPTIONS.heaptrack}.at{OPTIONS.keep.pop(0):g}.zst"
                shutil.copyfile(OPTIONS.heaptrack + ".zst", kept)
            if time.monotonic() >= next_sample:
                pid = self.program_pid()
                engine = sum(status(child, "VmRSS") for child in descendants(pid))
                samples.append((time.monotonic() - began, actions, status(pid, "VmRSS"), engine))
                print(f"{samples[-1][0] / 60:5.1f} min {actions:5d} actions: the program {samples[-1][2]:6.1f} MB, "
                      f"the web engine's processes {engine:6.1f} MB; brought back {self.away}, signed in again "
                      f"{self.signed_in_again}, freed {self.stuck}", flush=True)
                self.away = self.signed_in_again = self.stuck = 0
                if shots:
                    picture = desktop.Picture(self.home / "Xvfb_screen0")
                    picture.save(pathlib.Path(shots, f"soak-{OPTIONS.seed}-{samples[-1][0] / 60:04.1f}.png"))
                next_sample += SAMPLE_SECONDS
            self.act(hand)
            actions += 1
            if actions % 25 == 0:
                self.take_up_the_lesson()
        tenth = next(sample for sample in samples if sample[0] >= OPTIONS.minutes * 6)
        last = samples[-1]
        growth = (last[2] - tenth[2]) / tenth[2] * 100
        print(f"{actions} actions in {OPTIONS.minutes:g} minutes (seed {OPTIONS.seed}); the program "
              f"{tenth[2]:.1f} MB after the first tenth, {last[2]:.1f} MB at the end: {growth:+.2f}%; the web engine's "
              f"processes {tenth[3]:.1f} MB and {last[3]:.1f} MB", flush=True)
        # A sample shows whatever the hand has open at that moment (an overlay's canvas, the text panel), so the lowest
        # of the second tenth and of the last say apart from it whether the floor itself has risen.
        second = [sample[2] for sample in samples if OPTIONS.minutes * 6 <= sample[0] < OPTIONS.minutes * 12]
        closing = [sample[2] for sample in samples if sample[0] >= OPTIONS.minutes * 54]
        floor = (min(closing) - min(second)) / min(second) * 100
        print(f"the lowest sample of the second tenth {min(second):.1f} MB, of the last tenth "
              f"{min(closing):.1f} MB: {floor:+.2f}%", flush=True)
        # Closed as a user closes it, so that heaptrack, where it runs, records the end.
        window = self.xdotool("search", "--onlyvisible", "--name", ".").split()
        if window:
            desktop.ask_to_close(self.env["DISPLAY"], int(window[-1]))
            try:
                self.launcher.wait(120)
            except subprocess.TimeoutExpired:
                pass
        self.assertLess(floor, 2)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=OPTIONS.minutes)
    parser.add_argument("--seed", type=int, default=OPTIONS.seed)
    parser.add_argument("--heaptrack")
    parser.add_argument("--keep", type=float, action="append", default=[], help="with --heaptrack: minutes at which "
                        "to copy what it has recorded so far, to FILE.atMINUTES.zst")
    OPTIONS = parser.parse_args(namespace=OPTIONS)
    unittest.main(argv=sys.argv[:1], verbosity=2)
