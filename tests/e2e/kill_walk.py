"""The periodic table killed at random moments of its start and of its closing, and on a storage folder it cannot write.

Each kill leaves every file of the storage folder as it was or as the program meant to write it, and the next start
reaches the table. The table edition saves no projects, so the writes are those of the start (the unpacked assets,
version.txt, inf.txt, the settings store) and of the closing (the window's bounds, the settings store).

LUMETRAS_KILLS sets the number of kills (10 by default), and LUMETRAS_SEED repeats a walk: a failure names its seed.
"""

import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

import desktop

VERSION = "1.5.892"
TITLE = "^Lumetras : RevedizaVarez$"
BUTTON = 0xFFC200
# Longer than a start to the table takes here, so that some kills come after it.
START_SECONDS, CLOSE_SECONDS = 9.0, 0.6


def is_whole_pdf(data):
    return data.startswith(b"%PDF") and data.rstrip().endswith(b"%%EOF")


def is_whole_log(data):
    return re.search(rb"(?s)INSTALLATION.*Theme Settings.*Hardware Settings", data) is not None


# What a file that the program wrote to the end looks like, for those whose content differs from run to run.
WHOLE = [
    (r"version\.txt", lambda data: data.decode() in ("1.0.0", VERSION)),
    (r"inf\.txt", is_whole_log),
    (r"help/help_[a-z_]+\.pdf", is_whole_pdf),
    (r"screen", lambda data: set(json.loads(data)) == {"x", "y", "width", "height"}),
    (r"settings/store\.key", lambda data: re.fullmatch(rb"[0-9a-f]{32}", data)),
    (r"settings/\w+\.amf", lambda data: len(data) > 0),
]


class Kills(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.seed = int(os.environ.get("LUMETRAS_SEED", time.time_ns() % 1_000_000))
        self.random = random.Random(self.seed)
        self.storage = self.data / "lumetras"
        self.console = self.home / "console.txt"

    def fail_with_seed(self, message):
        self.fail(f"{message} (LUMETRAS_SEED={self.seed})")

    def files(self):
        if not self.storage.exists():
            return {}
        paths = (path for path in self.storage.rglob("*") if path.is_file())
        return {path.relative_to(self.storage).as_posix(): path.read_bytes() for path in paths}

    def assert_old_or_whole(self, before, what):
        for name, data in self.files().items():
            if before.get(name) == data:
                continue
            checks = [check for pattern, check in WHOLE if re.fullmatch(pattern, name)]
            if not checks:
                self.fail_with_seed(f"After {what}, the storage folder holds an unknown file {name}")
            try:
                is_whole = checks[0](data)
            except ValueError:
                is_whole = False
            if not is_whole:
                self.fail_with_seed(f"After {what}, {name} is neither the old file nor a whole new one: {data[:200]!r}")

    def stored_bounds(self):
        """The window's place as the program keeps it: x, y, width and height."""
        file = self.storage / "screen"
        return tuple(json.loads(file.read_text())[name] for name in ("x", "y", "width", "height")) if file.exists() else None

    def start(self):
        with self.console.open("w") as console:
            self.program = self.launch(desktop.BIN / "lumetras-table", stdout=console, stderr=subprocess.STDOUT)

    def kill(self):
        """Ends the program at once; answers whether it was still running."""
        was_running = self.program.poll() is None
        if was_running:
            os.killpg(self.program.pid, signal.SIGKILL)
        self.program.wait()
        return was_running

    def await_table(self):
        """Answers the window's id once the module has it and the splash has gone."""

        def look(picture):
            x, y, _, height = self.window
            if self.program.poll() is not None:
                self.fail_with_seed("The program ended during its start:\n" + self.console.read_text()[-3000:])
            return picture.at(x + 2, y + height - 3) != desktop.PROGRESS_BAR and self.xdotool("search", "--name", TITLE)

        return int(self.wait("the table", look, seconds=120))

    def kill_during_the_start(self):
        before = self.files()
        if self.random.random() < 0.3 and "version.txt" in before:
            # As an update finds it: everything is unpacked again.
            (self.storage / "version.txt").write_text("1.0.0")
            before = self.files()
        self.start()
        time.sleep(self.random.uniform(0, START_SECONDS))
        if not self.kill():
            self.fail_with_seed("The program ended by itself during its start:\n" + self.console.read_text()[-3000:])
        self.killed += 1
        self.assert_old_or_whole(before, "a kill during the start")

    def kill_during_the_closing(self):
        """Starts again, checks that the window comes where the last run left it, moves it and closes it."""
        stored = self.stored_bounds()
        self.start()
        self.await_window()
        if stored:
            self.assertEqual(self.window, stored)
        window = self.await_table()

        bounds = (self.random.randrange(0, 200), self.random.randrange(0, 100), *self.random.choice(SIZES))
        self.xdotool("windowmove", "--sync", window, *bounds[:2], "windowsize", "--sync", window, *bounds[2:])
        self.wait("the moved window", lambda _: self.xdotool("getwindowgeometry", "--shell", window))
        before = self.files()
        desktop.ask_to_close(self.env["DISPLAY"], window)
        time.sleep(self.random.uniform(0, CLOSE_SECONDS))
        if self.kill():
            self.killed += 1
        else:
            self.closed += 1
            console = self.console.read_text()
            self.assertEqual(self.program.returncode, 0, console[-3000:])
            self.assertNotRegex(console, r"\[(ERROR|WARNING)")
            self.assertEqual(self.stored_bounds(), bounds)
        self.assert_old_or_whole(before, "a kill during the closing")

    def test_every_kill_leaves_whole_files_and_a_program_that_starts(self):
        kills = int(os.environ.get("LUMETRAS_KILLS", 10))
        self.killed = self.closed = 0
        while self.killed < kills:
            self.kill_during_the_start()
            if self.killed < kills:
                self.kill_during_the_closing()
        self.assertEqual((self.storage / "version.txt").read_text(), VERSION)
        print(f"{self.killed} kills, {self.closed} closings that ended first", file=sys.stderr)


SIZES = [(1024, 700), (1300, 800), (900, 640)]


class UnwritableStorage(desktop.Walk):
    """The program says that nothing will be kept, or what it has set aside, and goes on."""

    def setUp(self):
        super().setUp()
        self.storage = self.data / "lumetras"
        self.options = {}

    def assert_says_so_and_goes_on(self, logged="Nothing can be saved: Cannot write "):
        # An installed copy, which another user can reach wherever the build lies.
        table = self.launch(self.install() / "lumetras-table", stderr=subprocess.PIPE, **self.options)
        self.await_window()
        button = self.wait("the notice", lambda picture: picture.patch(BUTTON, 2000), seconds=120)
        self.click(button)
        self.wait("the table", lambda picture: not picture.patch(BUTTON, 2000) and "no notice")
        window = int(self.xdotool("search", "--name", TITLE))
        desktop.ask_to_close(self.env["DISPLAY"], window)
        _, console = table.communicate(timeout=60)
        self.assertEqual(table.returncode, 0, console[-3000:])
        self.assertIn(logged + str(self.storage), console)

    def test_a_read_only_folder(self):
        self.options = self.as_nobody()
        self.storage.mkdir(parents=True)
        self.storage.chmod(0o555)
        self.assert_says_so_and_goes_on()

    def mount_small_disk(self, size):
        if os.geteuid() != 0 or not shutil.which("mount"):
            self.skipTest("Only root can make a small file system")
        self.storage.mkdir(parents=True)
        mount = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", self.storage], capture_output=True)
        if mount.returncode != 0:
            self.skipTest("This machine lets nobody make a file system: " + mount.stderr.decode())
        self.addCleanup(subprocess.run, ["umount", "--lazy", self.storage], check=True)

    def test_a_disk_of_a_few_kilobytes(self):
        # Room for the probe of the folder, not for everything that follows it.
        self.mount_small_disk("16k")
        self.assert_says_so_and_goes_on(logged="Cannot write ")

    def test_a_folder_in_a_files_place(self):
        (self.storage / "version.txt" / "inside").mkdir(parents=True)
        self.assert_says_so_and_goes_on(logged="set aside as ")
        self.assertTrue((self.storage / "version.txt.damaged" / "inside").is_dir())
        self.assertEqual((self.storage / "version.txt").read_text(), VERSION)

    def test_a_full_disk(self):
        self.mount_small_disk("1m")
        with (self.storage / "filler").open("wb") as filler:
            try:
                while True:
                    filler.write(b"\0" * 65536)
                    filler.flush()
            except OSError:
                pass
        self.assert_says_so_and_goes_on()
