"""The platform edition killed at random moments of saving the sample lesson's project on this machine.

Each run logs in, opens the atom of "praxel" and its slides panel, adds a slide, and saves the project under a new name in the projects
folder; a random moment after the file dialog closes, the program is killed. Every file of the folder is then either
one that an earlier run wrote, unchanged, or the new project whole: its header and its two layers of compression end
where the file ends. The next run starts again and reaches the atom, so a kill leaves nothing that stops a start.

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

# From the file dialog's closing, longer than the serialising and writing of the project take here, so that some
# kills come after the file is whole.
SAVE_SECONDS = 2.5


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


class SaveKills(slides_walk.Slides):
    # The lesson and slides walks' own tests run there.
    test_captures_reorders_renames_deletes_and_shows_slides = None
    test_a_drag_over_the_atom_with_its_labels_shown_turns_the_camera = None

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

    def save_as(self, path):
        """Opens the slides panel and adds a slide beside its first, which gives the lesson something to save, asks
        for a save on this machine and gives the file dialog the path."""
        self.tap(slides_walk.OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, slides_walk.ORANGE) == 1)
        self.tap(slides_walk.ADD_BUTTON)
        self.see("a second slide", lambda picture: self.thumbnails(picture) >= 2)
        self.press("ctrl+s")
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(slides_walk.SAVE_LOCALLY)
        time.sleep(3)
        self.see("the file dialog", lambda picture: True)
        self.press("ctrl+a")
        self.type(str(path))
        self.press("Return")

    def restart(self):
        self.program = self.launch(desktop.BIN / "lumetras-platform", stderr=subprocess.DEVNULL)
        self.await_window()
        self.open_atom(logs_in=False)

    def test_every_kill_during_a_save_leaves_whole_projects_and_a_program_that_starts(self):
        kills = int(os.environ.get("LUMETRAS_KILLS", 2))
        # A first project, saved to its end, that every later kill must leave as it is.
        self.open_atom()
        first = self.projects / "atom-0.pxl"
        self.save_as(first)
        self.see("the first project saved", lambda _: first.exists() and is_whole_project(first.read_bytes()))
        killed = whole = 0
        for run in range(1, kills + 1):
            before = self.files()
            self.save_as(self.projects / f"atom-{run}.pxl")
            # The writing itself takes a few milliseconds: half the kills come within its first moments.
            time.sleep(self.random.uniform(0, SAVE_SECONDS if self.random.random() < 0.5 else 0.2))
            if self.program.poll() is not None:
                self.fail_with_seed("The program ended by itself during a save")
            os.killpg(self.program.pid, signal.SIGKILL)
            self.program.wait()
            killed += 1
            was_whole = whole
            for name, data in self.files().items():
                if before.get(name) == data:
                    continue
                if name in before:
                    self.fail_with_seed(f"The kill after save {run} changed {name}, which an earlier run wrote")
                if name != f"atom-{run}.pxl":
                    self.fail_with_seed(f"The kill after save {run} left {name} beside the projects")
                if not is_whole_project(data):
                    self.fail_with_seed(f"The kill after save {run} left {name} cut short: {len(data)} bytes")
                whole += 1
            print(f"kill {killed}: {'the new project whole' if whole > was_whole else 'no new project'}", file=sys.stderr)
            self.restart()
        print(f"{killed} kills during a save, {whole} of which came after the new project was whole", file=sys.stderr)
