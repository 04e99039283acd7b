"""The platform edition killed at random moments of saving the sample lesson's project on this machine.

Each run logs in, opens the atom of "praxel" and its slides panel, adds a slide, and saves the project under a new name in the projects
folder; a random moment after the file dialog closes, the program is killed. Every file of the folder is then either
one that an earlier run wrote, unchanged, or the new project whole: its header and its two layers of compression end
where the file ends. The next run starts again and reaches the atom, so a kill leaves nothing that stops a start.

The other saves of the atom's module are killed the same way in recording_kill_walk and drawing_kill_walk: `Kills`
is the walk that they share, and a subclass says what it saves and what a whole file of it is.

LUMETRAS_KILLS sets the number of kills (2 by default), and LUMETRAS_SEED repeats a walk: a failure names its seed.
"""

import os
import random
import signal
import subprocess
import sys
import time
import zlib

import desktop
import lesson_walk
import slides_walk


# The yes of the question whether to replace a file, which stands in the middle of the window of 1024 x 700.
REPLACE = (497, 336)


def is_whole_project(data):
    """The header's three texts, each behind its 16-bit length, then a zlib stream around a raw deflate stream."""
    position = 0
    for _ in range(3):
        if position + 2 > len(data):
            return False
        position += 2 + int.from_bytes(data[position : position + 2], "big")
    outer = zlib.decompressobj()
    try:
        inner = outer.decompress(data[position:])
        if not outer.eof or outer.unused_data:
            return False
        record = zlib.decompressobj(-zlib.MAX_WBITS)
        return len(record.decompress(inner)) > 0 and record.eof and not record.unused_data
    except zlib.error:
        return False


class Kills(slides_walk.Slides):
    """Saves one thing to its end, then saves again under new names and kills the program during each save."""

    # The lesson and slides walks' own tests run there.
    test_captures_reorders_renames_deletes_and_shows_slides = None
    test_keeps_the_text_typed_into_each_slide_through_a_switch_the_show_and_a_save = None
    test_a_drag_over_the_atom_with_its_labels_shown_turns_the_camera = None
    test_keeps_the_slides_through_a_failed_open_and_gives_a_lesson_without_slides_its_own = None
    # What the files are called, and how long after the file dialog closes a kill may come: longer than serialising and
    # writing take here, so that some kills come after the file is whole.
    name, extension, save_seconds = "atom", "pxl", 2.5

    def setUp(self):
        super().setUp()
        self.seed = int(os.environ.get("LUMETRAS_SEED", time.time_ns() % 1_000_000))
        self.random = random.Random(self.seed)
        self.projects = self.home / "projects"
        self.projects.mkdir()

    def fail_with_seed(self, message):
        self.fail(f"{message} (LUMETRAS_SEED={self.seed})")

    def files(self):
        return {path.name: path.read_bytes() for path in self.projects.iterdir()}

    def is_whole(self, data):
        return is_whole_project(data)

    def prepare(self):
        """What each run does once the atom shows, before its first save."""

    def save_as(self, path):
        """Asks for a save on this machine and gives the file dialog the path."""
        raise NotImplementedError

    def after_saving(self):
        """What follows the first save, which the program is let finish."""

    def give_the_file_dialog(self, path):
        time.sleep(3)
        self.see("the file dialog", lambda picture: True)
        self.press("ctrl+a")
        self.type(str(path))
        self.press("Return")

    def confirm_replacing(self):
        """Answers yes to the question whether to replace the file, which the file dialog's choice of one brings."""
        time.sleep(2)
        self.see("the question whether to replace", lambda picture: True)
        self.tap(REPLACE)

    def restart(self):
        self.program = self.launch(desktop.BIN / "lumetras-platform", stderr=subprocess.DEVNULL)
        self.await_window()
        self.open_atom(logs_in=False)
        self.prepare()

    def kill_during_saves(self):
        kills = int(os.environ.get("LUMETRAS_KILLS", 2))
        # A first file, saved to its end, that every later kill must leave as it is.
        self.open_atom()
        self.prepare()
        first = self.projects / f"{self.name}-0.{self.extension}"
        self.save_as(first)
        self.see(f"the first {self.name} saved", lambda _: first.exists() and self.is_whole(first.read_bytes()))
        self.after_saving()
        killed = whole = replaced = 0
        for run in range(1, kills + 1):
            before = self.files()
            # A third of the saves replace a file that an earlier kill left whole, which must then be the old file or
            # the new one.
            earlier = sorted(set(before) - {first.name})
            replaces = bool(earlier) and self.random.random() < 1 / 3
            saved = self.random.choice(earlier) if replaces else f"{self.name}-{run}.{self.extension}"
            self.save_as(self.projects / saved)
            if replaces:
                self.confirm_replacing()
                replaced += 1
            # The writing itself takes a few milliseconds: half the kills come within its first moments.
            time.sleep(self.random.uniform(0, self.save_seconds if self.random.random() < 0.5 else 0.2))
            if self.program.poll() is not None:
                self.fail_with_seed("The program ended by itself during a save")
            os.killpg(self.program.pid, signal.SIGKILL)
            self.program.wait()
            killed += 1
            was_whole = whole
            for name, data in self.files().items():
                if before.get(name) == data:
                    continue
                if name != saved:
                    what = "changed" if name in before else "left beside the files"
                    self.fail_with_seed(f"The kill after save {run} {what} {name}")
                if not self.is_whole(data):
                    self.fail_with_seed(f"The kill after save {run} left {name} cut short: {len(data)} bytes")
                whole += 1
            outcome = "the new file whole" if whole > was_whole else "the old file" if replaces else "no new file"
            print(f"kill {killed}{', replacing ' + saved if replaces else ''}: {outcome}", file=sys.stderr)
            self.restart()
        print(f"{killed} kills during a save, {replaced} replacing a file; {whole} after the new file was whole", file=sys.stderr)

class SaveKills(Kills):
    def save_as(self, path):
        """Opens the slides panel and adds a slide beside its first, which gives the lesson something to save."""
        self.tap(slides_walk.OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, slides_walk.ORANGE) == 1)
        self.tap(slides_walk.ADD_BUTTON)
        self.see("a second slide", lambda picture: self.thumbnails(picture) >= 2)
        self.press("ctrl+s")
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(slides_walk.SAVE_LOCALLY)
        self.give_the_file_dialog(path)

    def test_every_kill_during_a_save_leaves_whole_projects_and_a_program_that_starts(self):
        self.kill_during_saves()
