"""A lesson hour in short: the release platform edition on a private screen, logged in against the local service, in
the sample lesson, under a seeded random hand that taps, drags, turns the wheel and presses keys over the lesson's
screens and bars, opening help, panels and whatever else it meets, and takes the lesson up again wherever it left it.

    python3 -B tools/build/lesson_soak.py [--minutes 20] [--seed 1] [--heaptrack FILE [--keep MINUTES]...]

After each half minute of the hand's actions, the soak brings the program back to the lesson's known state, the one in
which it began: no dialog of the system's (a window of its own, closed by its close button), no question or message, no
show, no full screen and no drawing overlay, the slides panel open and out of its order mode, the lesson's progress at
its start, the selected slide unchanged, and its notes in the text panel, editing, at the width they had. It tells each
from the screen's pixels and the window list, then opens the drawing overlay and closes it (a second after an overlay
has gone, the program gives the heap's free pages back to the system, so that a sample shows what the program holds and
not what its heap has kept free since the hand's last overlay), waits until the screen stands still, and then notes the
program's resident memory and, apart from it, that of the web engine's processes; so every sample shows the same
screens, and not whatever the hand had open (an overlay's canvas is 32 MB). The run fails when the program's floor grows
by 2% or more: the lowest sample of the last tenth against the lowest of the second, of the samples taken in the known
state. Each sample's line says what the hand was brought back from, and counts, since the one before, how often it had
left the lesson's window and was brought back, how often it had to sign in again, and how often it was freed from a
screen that had not changed at all since the last look (a question); with LUMETRAS_SHOTS set, the picture in which the
known state was checked goes into that folder at each sample.

Before the hand begins, the soak does once what a lesson's first times set up for good: it opens and closes the drawing
overlay twice, with a stroke each time, changes the slide by a turn of the camera and resets it, opens the system's
file dialog and closes it, and starts the show and stops it. The hand takes at most a minute and a half to bring the
program back before a sample; a sample for which it took longer does not count.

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
FULL_SCREEN_BUTTON = (999, 23)
SPARED = [slides_walk.BACK_BUTTON, (948, 23), FULL_SCREEN_BUTTON]
# Ways out of what takes every tap but its own buttons and no key: a question's middle and right-hand buttons (OK, or
# No), and the slide panel's order button, whose place the order mode's OK takes.
WAYS_OUT = [(512, 406), (658, 411), slides_walk.ORDER_BUTTON]
# The menu bar's blue, and that of the draw button or the full-screen button while it is on; the red of a question's or
# a chooser's cancel button.
MENU_BLUE, DRAWING_BLUE, CANCEL_RED = 0x1F3757, 0x2F7AC6, 0xB72323
# What stands still in the lesson's known state, left, top, right and bottom: the menu bar, the slide panel's bar with
# its buttons, and the first row of the text panel's tool bar.
STILL = [(0, 0, 1024, 45), (0, 540, 260, 575), (0, 50, 270, 90)]
# Where, on a slide's thumbnail, its notes button and its reset button are, from the thumbnail's middle; the row
# through the thumbnails' strips.
NOTES_FROM_MIDDLE, RESET_FROM_MIDDLE, STRIP_ROW = (-48, 665), (-32, 622), 656
# The grey of the bars of the handle between the text panel and the view, and a row through them.
SPLITTER_GREY, SPLITTER_ROW = 0xCCCCCC, 288
# The text panel's edit button, at its foot, while the panel only reads.
READ_MODE_EDIT = (145, 508)
# A row through the lesson's progress bar above the player bar, blue as far as the lesson has gone, and its knob.
PROGRESS_ROW = 530
KEYS = ["Escape", "Tab", "space", "Return", "Left", "Right", "Up", "Down", "F1", "ctrl+z", "Delete", "a"]
SAMPLE_SECONDS = 30
# How long the hand may take to bring the program back before a sample, which then does not count.
RESTORE_SECONDS = 90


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

    def until(self, holds, seconds):
        """Looks every half second, for at most that long, until `holds()` answers true; answers what it last said.
        Unlike `wait`, it does not fail: what the hand meets is its own to find a way out of."""
        deadline = time.monotonic() + seconds
        while not (found := holds()) and time.monotonic() < deadline:
            time.sleep(0.5)
        return found

    def screen(self):
        """A picture of the screen as it stands."""
        return desktop.Picture(self.home / "Xvfb_screen0")

    def view(self):
        """The window's pixels, a few of them, to see whether anything has changed."""
        x0, y0, width, height = self.window
        picture = self.screen()
        return [picture.at(x0 + x, y0 + y) for y in range(0, height, 8) for x in range(0, width, 8)]

    def is_in_lesson(self):
        return bool(self.xdotool("search", "--onlyvisible", "--name", lesson_walk.TITLE))

    def others(self):
        """The windows beside the lesson's own: a dialog of the system's, such as the file chooser from the models'
        chooser, which takes every key and tap and on which the lesson's own screens cannot be seen."""
        windows = self.xdotool("search", "--onlyvisible", "--name", ".").split()
        return [window for window in windows if window != self.main_window]

    def close_the_dialogs(self):
        """Closes each window beside the lesson's as a user closes it, by its close button: the screen has no window
        manager to give it the keyboard."""
        for window in self.others():
            desktop.ask_to_close(self.env["DISPLAY"], int(window))
        self.until(lambda: not self.others(), 10)

    def take_up_the_lesson(self):
        """Back to the lesson from wherever the hand has left the program: a dialog, a panel, the apps page."""
        if self.others() and (shots := os.environ.get("LUMETRAS_SHOTS")):
            # What the hand had opened, the first time from each sample on.
            minute = (time.monotonic() - self.began) / 60
            self.screen().save(pathlib.Path(shots, f"away-{minute:04.1f}.png"))
        if self.others():
            self.away += 1
            self.close_the_dialogs()
        for attempt in range(3):
            if self.is_in_lesson():
                return
            self.away += attempt == 0
            self.press("Escape")
            time.sleep(0.5)
        self.await_window()
        picture = self.screen()
        if desktop.shows_login_form(picture):
            self.signed_in_again += 1
            self.sign_in(self.password)
            self.see("the next page", lambda p: not desktop.shows_login_form(p))
            picture = self.screen()
            if picture.patch(lesson_walk.WHITE, int(self.window[2] * self.window[3] * 0.6)):
                self.press("Tab", "Tab", "Tab", "Tab", "space", "Tab", "space")
            time.sleep(2)
            picture = self.screen()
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

    def still(self, picture):
        """The window's points that stand still in the known state."""
        x0, y0 = self.window[:2]
        return [
            picture.at(x0 + x, y0 + y)
            for left, top, right, bottom in STILL
            for y in range(top, bottom, 2)
            for x in range(left, right, 2)
        ]

    def selected_slide(self, picture):
        """The middle of the selected slide's strip, orange or, once the slide has changed, dark red, and whether it has
        changed; None where no slide shows."""
        x0, y0, width, _ = self.window
        for colour in (slides_walk.ORANGE, slides_walk.DARK_RED):
            found = [x for x in range(0, width, 2) if picture.at(x0 + x, y0 + STRIP_ROW) == colour]
            if found:
                return (found[0] + found[-1]) // 2, colour == slides_walk.DARK_RED
        return None, False

    def slides_panel_shows(self, picture):
        """The slide panel's white bar stands across the window above the thumbnails, where the view is otherwise."""
        x0, y0 = self.window[:2]
        row = [picture.at(x0 + x, y0 + slides_walk.SLIDES_BUTTON[1]) for x in range(300, 800, 4)]
        return row.count(lesson_walk.WHITE) > len(row) * 0.8

    def splitter(self, picture):
        """Where the handle between the text panel and the view begins, its grey bars past the panel's white; None
        where the text panel is closed."""
        x0, y0, width, _ = self.window
        for x in range(width // 2):
            colour = picture.at(x0 + x, y0 + SPLITTER_ROW)
            if colour == SPLITTER_GREY:
                return x
            if colour != lesson_walk.WHITE:
                return None
        return None

    def notes_edit(self, picture):
        """The text panel shows at the window's left with its tool bar, as after the notes button."""
        return self.at(picture, slides_walk.TOOL_BAR) == slides_walk.TOOL_BAR_GREY and self.at(picture, (5, 300)) == (
            lesson_walk.WHITE
        )

    def departure(self):
        """What keeps the program from the lesson's known state (see above), the outermost first, with what brings it
        back from there; None in that state."""
        if self.others():
            return "a dialog of the system's", self.close_the_dialogs
        if not self.is_in_lesson():
            return "another screen", self.take_up_the_lesson
        picture = self.screen()
        bar = self.at(picture, (300, 2))
        if bar != MENU_BLUE:
            if max(lesson_walk.channels(bar)) < 0x20:
                return "a question", lambda: self.answer()
            return "the show", lambda: self.stop_the_show()
        if self.at(picture, FULL_SCREEN_BUTTON) == DRAWING_BLUE:
            return "full screen", lambda: self.tap(FULL_SCREEN_BUTTON)
        if self.at(picture, DRAW_BUTTON) == DRAWING_BLUE:
            return "the drawing overlay", lambda: self.tap(DRAW_BUTTON)
        if not self.slides_panel_shows(picture):
            return "the slides panel closed", lambda: self.tap(SLIDES_BUTTON)
        x0, y0, width, _ = self.window
        moved_on = sum(picture.at(x0 + x, y0 + PROGRESS_ROW) == DRAWING_BLUE for x in range(0, width, 2)) > 10
        if moved_on and not self.progress_held:
            knob = next((x for x in range(width) if picture.at(x0 + x, y0 + PROGRESS_ROW) == lesson_walk.WHITE), 0)
            return "the lesson moved on", lambda: self.drag_by_mouse((knob + 8, PROGRESS_ROW), (0, PROGRESS_ROW))
        still = self.still(picture)
        unlike_in = lambda region: sum(
            a != b for a, b, where in zip(still, self.reference, self.regions) if where == region
        ) / self.regions.count(region)
        if unlike_in(1) > 0.05:
            return "the order mode", lambda: self.tap(slides_walk.ORDER_BUTTON)
        middle, changed = self.selected_slide(picture)
        if changed:
            return "the slide changed", lambda: self.tap((middle + RESET_FROM_MIDDLE[0], RESET_FROM_MIDDLE[1]))
        handle = self.splitter(picture)
        notes = NOTES_BUTTON if middle is None else (middle + NOTES_FROM_MIDDLE[0], NOTES_FROM_MIDDLE[1])
        resize = lambda: self.drag_by_mouse(
            (handle + 4, SPLITTER_ROW), (self.reference_splitter + 4, SPLITTER_ROW), steps=15
        )
        # Its width first: narrower, the panel's tool bar stands where the check of the tool bar does not look, and
        # its foot shows its buttons without their words, elsewhere.
        if handle is not None and abs(handle - self.reference_splitter) > 12:
            return "the text panel resized", resize
        if handle is not None and not self.notes_edit(picture):
            # The text panel only reads, without its tool bar, since the hand tapped the tick at its foot or the
            # slide was applied with its notes written: its edit button, where the tick stood, brings the tool bar
            # back.
            return "the text panel reading", lambda: self.read_the_notes_again(notes)
        if not self.notes_edit(picture):
            return "the notes closed", lambda: self.open_the_notes(notes)
        if max(unlike_in(0), unlike_in(2)) > 0.03:
            return "something else", lambda: self.leave_it()
        return None

    def open_the_notes(self, button):
        """Taps the slide's notes button, and gives the text panel's page its time to show."""
        self.tap(button)
        self.until(lambda: self.notes_edit(self.screen()), 10)

    def read_the_notes_again(self, button):
        """The panel's edit button, where its tick stood while it edited, then a tap into the text, and where neither
        brings the tool bar, the notes button twice."""
        for point in (READ_MODE_EDIT, slides_walk.DOCUMENT):
            self.tap(point)
            time.sleep(2)
            if self.notes_edit(self.screen()):
                return
        self.tap(button)
        time.sleep(2)
        if not self.notes_edit(self.screen()):
            self.open_the_notes(button)

    def answer(self):
        """Out of a question, a message or a chooser over the lesson: the key that leaves most of them, then a cancel
        button, then a message's OK, then a question's No."""
        self.press("Escape")
        time.sleep(1)
        picture = self.screen()
        if self.at(picture, (300, 2)) == MENU_BLUE:
            return
        cancel = picture.patch(CANCEL_RED, 1000)
        if cancel:
            self.click(cancel)
            self.xdotool(*lesson_walk.AWAY)
            return
        for way_out in WAYS_OUT[:2]:
            self.tap(way_out)
            time.sleep(1)
            if self.at(self.screen(), (300, 2)) == MENU_BLUE:
                return

    def leave_it(self):
        """Out of what else holds the lesson's bars (a menu, a button that the keyboard has reached): the key that
        closes most things, then a tap into the notes, which takes the keyboard."""
        self.press("Escape")
        time.sleep(1)
        if self.departure() is not None:
            self.tap(slides_walk.DOCUMENT)

    def stop_the_show(self):
        self.press("Escape")
        time.sleep(1)
        stop = self.stop_button(self.screen())
        if stop and self.at(self.screen(), (300, 2)) != MENU_BLUE:
            self.tap(stop)

    def restore(self):
        """Brings the program back to the lesson's known state before a sample, so that each sample shows the same
        screens, and waits until the screen stands still; answers what it met on the way, and whether it got there."""
        met = []
        self.progress_held = False
        deadline = time.monotonic() + RESTORE_SECONDS
        trimmed = False
        for _ in range(12):
            if time.monotonic() > deadline:
                break
            found = self.departure()
            if found is None and not trimmed:
                self.trim_the_heap()
                trimmed = True
                continue
            if found is None:
                # Settled: nothing changes for two looks a second apart, and it is still the known state.
                former = self.view()
                time.sleep(2)
                if self.view() == former and self.departure() is None:
                    return met, True
                continue
            if found[0] == "the slide changed" and "the lesson moved on" in met:
                # A slide that the hand has applied later in the lesson holds that progress, and its reset brings it
                # back there: the slide's own state, not a departure from it.
                self.progress_held = True
            met.append(found[0])
            found[1]()
            time.sleep(1.5)
        return met, False

    def trim_the_heap(self):
        """Opens the drawing overlay and closes it again: a second after an overlay has gone, the program gives the
        heap's free pages back to the system, so that a sample shows what the program holds, not what the heap kept
        free since the hand's last overlay."""
        self.tap(DRAW_BUTTON)
        self.until(lambda: self.at(self.screen(), DRAW_BUTTON) == DRAWING_BLUE, 15)
        time.sleep(2)
        self.tap(DRAW_BUTTON)
        time.sleep(4)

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
        self.began = time.monotonic()
        self.open_atom()
        self.main_window = self.xdotool("search", "--onlyvisible", "--name", lesson_walk.TITLE).split()[-1]
        # The slides panel and the first slide's notes in the text panel, which start the web engine.
        self.tap(SLIDES_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, slides_walk.ORANGE) == 1)
        self.tap(NOTES_BUTTON)
        self.see("the notes", self.notes_edit)
        time.sleep(5)
        # What stands still in this state, the lesson's known state, to which the hand comes back before each sample.
        picture = self.screen()
        self.reference, self.reference_splitter = self.still(picture), self.splitter(picture)
        self.assertIsNotNone(self.reference_splitter, "no handle beside the text panel")
        self.regions = [index for index, (left, top, right, bottom) in enumerate(STILL)
                        for _ in range(top, bottom, 2) for _ in range(left, right, 2)]
        # What a lesson's first times set up for good, done before the first tenth, since the soak measures what a
        # lesson goes on taking: the drawing overlay opened and closed twice, with a stroke each time (its shaders,
        # the textures of its tiles), and the slide changed by a turn of the camera and reset.
        for _ in range(2):
            self.tap(DRAW_BUTTON)
            time.sleep(3)
            self.drag((300, 300), (600, 400), steps=8)
            time.sleep(1)
            self.tap(DRAW_BUTTON)
            time.sleep(3)
        self.drag(lesson_walk.DRAG_FROM, lesson_walk.DRAG_TO, steps=20)
        self.see("the slide changed", lambda picture: self.selected_slide(picture)[1])
        # And the system's file dialog, here the one that saves the project on this machine: the first one that the
        # hand meets (from the models' chooser, or the picture of the screen that it saves) takes 5 to 8 MB for good.
        self.tap(slides_walk.SKY)
        self.press("ctrl+s")
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(slides_walk.SAVE_LOCALLY)
        self.wait("the file dialog", lambda _: bool(self.others()))
        time.sleep(2)
        self.close_the_dialogs()
        # And the show, whose first run takes about 20 MB for good, and the runs after it nothing more.
        # The first tap may come while the program still returns from the file dialog.
        showing = lambda: self.at(self.screen(), (300, 2)) != MENU_BLUE
        for _ in range(3):
            time.sleep(2)
            self.tap(slides_walk.SHOW_BUTTON)
            if self.until(showing, 10):
                break
        self.assertTrue(showing(), "the show did not start")
        time.sleep(3)
        self.stop_the_show()
        met, known = self.restore()
        self.assertTrue(known, f"the warm-up did not come back to the known state: {met}")
        hand = random.Random(OPTIONS.seed)
        self.away = self.signed_in_again = self.stuck = 0
        self.former_view = None
        shots = os.environ.get("LUMETRAS_SHOTS")
        began = self.began = time.monotonic()
        end = began + OPTIONS.minutes * 60
        samples, actions, next_sample = [], 0, began
        while time.monotonic() < end:
            self.assertIsNone(self.launcher.poll(), (self.home / "console.txt").read_text()[-3000:])
            if OPTIONS.keep and time.monotonic() - began >= OPTIONS.keep[0] * 60:
                # What heaptrack has recorded so far, to compare with the end.
                kept = f"{OPTIONS.heaptrack}.at{OPTIONS.keep.pop(0):g}.zst"
                shutil.copyfile(OPTIONS.heaptrack + ".zst", kept)
            if time.monotonic() >= next_sample:
                met, known = self.restore()
                picture = self.screen()
                pid = self.program_pid()
                engine = sum(status(child, "VmRSS") for child in descendants(pid))
                minute = (time.monotonic() - began) / 60
                samples.append((minute, actions, status(pid, "VmRSS"), engine, known))
                print(f"{minute:5.1f} min {actions:5d} actions: the program {samples[-1][2]:6.1f} MB, the web "
                      f"engine's processes {engine:6.1f} MB; brought back {self.away}, signed in again "
                      f"{self.signed_in_again}, freed {self.stuck}; "
                      + (f"back from {', '.join(met)}" if met else "in the known state already")
                      + ("" if known else ", and NOT in the known state"), flush=True)
                self.away = self.signed_in_again = self.stuck = 0
                if shots:
                    picture.save(pathlib.Path(shots, f"soak-{OPTIONS.seed}-{minute:04.1f}.png"))
                # Half a minute of the hand from here, however long bringing the program back took.
                next_sample = time.monotonic() + SAMPLE_SECONDS
                self.former_view = None
            self.act(hand)
            actions += 1
            if actions % 25 == 0:
                self.take_up_the_lesson()
        tenth = next(sample for sample in samples if sample[0] >= OPTIONS.minutes / 10)
        last = samples[-1]
        growth = (last[2] - tenth[2]) / tenth[2] * 100
        print(f"{actions} actions in {OPTIONS.minutes:g} minutes (seed {OPTIONS.seed}); the program "
              f"{tenth[2]:.1f} MB after the first tenth, {last[2]:.1f} MB at the end: {growth:+.2f}%; the web engine's "
              f"processes {tenth[3]:.1f} MB and {last[3]:.1f} MB; {sum(s[4] for s in samples)} of {len(samples)} "
              f"samples in the known state", flush=True)
        # Each sample is taken in the known state, the same screens open; the lowest of the second tenth and of the
        # last say whether the floor itself has risen, apart from what the program does for a moment now and then.
        second = [s[2] for s in samples if s[4] and OPTIONS.minutes / 10 <= s[0] < OPTIONS.minutes / 5]
        closing = [s[2] for s in samples if s[4] and s[0] >= OPTIONS.minutes * 0.9]
        self.assertTrue(second and closing, "no sample of the second tenth or of the last came in the known state")
        floor = (min(closing) - min(second)) / min(second) * 100
        print(f"the lowest sample of the second tenth {min(second):.1f} MB, of the last tenth "
              f"{min(closing):.1f} MB: {floor:+.2f}%", flush=True)
        # Closed as a user closes it, so that heaptrack, where it runs, records the end.
        desktop.ask_to_close(self.env["DISPLAY"], int(self.main_window))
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
