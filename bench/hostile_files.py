"""Opens each hostile file that hostile_files_bench wrote in the release program, on a private screen, as a user does,
and tells what it cost there:

    build/release/bin/hostile_files_bench /tmp/hostile
    python3 bench/hostile_files.py /tmp/hostile [NAME...] [--shots FOLDER]

A lesson (.pxl) or a recording (.lpl) is opened over the atom by Ctrl+O and the file dialog; "Fan-out.pxl" then gets
one slide more and is saved on this machine. A language archive (.zip) lies where a download leaves it before the
program starts. The picture is the thumbnail of eight cloud files, which the files page shows together. For each: the
seconds from the last key of the open to the screen that stays (an alert, or what was opened), the processor time
that the main thread took meanwhile, the peak resident memory of the program's process (VmHWM), and whether the
window still answers: a press that must change what is shown (Return closes an alert; Ctrl+O asks where to open from). A lesson whose name holds "Label" then shows its slide,
which brings the slide's labels, and one whose name holds "Slide name" starts the show, which names the slide. With --shots each outcome is kept as a picture."""

import hashlib
import json
import os
import pathlib
import sys
import time
import urllib.request
import uuid

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests/e2e"))
import desktop  # noqa: E402
import lesson_walk  # noqa: E402
import player_walk  # noqa: E402
import slides_walk  # noqa: E402



def main_thread_seconds(pid):
    """The processor time that the program's main thread has taken so far, in seconds."""
    fields = pathlib.Path(f"/proc/{pid}/task/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_megabytes(pid, field="VmHWM:"):
    """The process's peak resident memory, or another of its memory figures by its field."""
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field):
            return int(line.split()[1]) / 1024
    return 0.0


class Opening(slides_walk.Slides):
    def runTest(self):
        pass

    def setUp(self):
        """A screen and a home of its own, in English; each case starts the program when it is ready for it."""
        desktop.Walk.setUp(self)
        self.env["LANGUAGE"], self.env["LC_ALL"] = "en", "en_US.UTF-8"

    def settled(self, since, seconds=180):
        """Waits until the screen has stayed the same for a second and a half: answers the seconds from `since` to
        the first picture of that stretch, and the picture."""
        former, first_seen, deadline = None, None, time.monotonic() + seconds
        while time.monotonic() < deadline:
            picture = desktop.Picture(self.home / "Xvfb_screen0")
            now = time.monotonic()
            if former is not None and picture.bytes == former.bytes:
                if now - first_seen >= 1.5:
                    return first_seen - since, picture
            else:
                former, first_seen = picture, now
            time.sleep(0.1)
        return None, desktop.Picture(self.home / "Xvfb_screen0")

    def quiet(self, since):
        """The seconds from `since` until the program's main thread has taken under a tenth of its time for a second:
        for a screen that never stays the same, as a blinking caret keeps it."""
        last, quiet_since = main_thread_seconds(self.program.pid), None
        while True:
            time.sleep(0.5)
            now = main_thread_seconds(self.program.pid)
            if now - last < 0.05:
                quiet_since = quiet_since or time.monotonic() - 0.5
                if time.monotonic() - quiet_since >= 1.0:
                    return quiet_since - since
            else:
                quiet_since = None
            last = now

    def changes(self, picture, keys, seconds=10):
        """Whether pressing the keys changes what the screen shows within the time."""
        if keys:
            self.press(*keys)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if desktop.Picture(self.home / "Xvfb_screen0").bytes != picture.bytes:
                return True
            time.sleep(0.1)
        return False

    def keep(self, picture, name):
        if folder := os.environ.get("HOSTILE_SHOTS"):
            picture.save(pathlib.Path(folder, name + ".png"))

    def answers(self, picture, kind):
        """Whether the window still answers. Over a lesson, Return closes an alert when there is one, and then Ctrl+O
        must bring up the question where to open from; on the login page a typed letter must show; on the files page
        the back button must lead away."""
        if kind == "language":
            return self.changes(picture, ["x"])
        if kind == "picture":
            self.tap(player_walk.BACK)
            return self.changes(picture, [])
        if picture.patch(lesson_walk.AMBER, 2000):
            self.changes(picture, ["Return"])
            time.sleep(1)
            picture = desktop.Picture(self.home / "Xvfb_screen0")
        answered = self.changes(picture, ["ctrl+o"])
        self.press("Escape")
        return answered

    def open_file(self, path):
        self.press("ctrl+o")
        self.see("the question for a local file", lambda picture: bool(picture.patch(lesson_walk.AMBER, 2000)))
        self.press("Return")
        time.sleep(3)
        self.press("ctrl+a")
        self.type(str(path))
        began = time.monotonic()
        self.press("Return")
        return began

    def project(self, path, with_panel=True):
        """Opened over the atom; a lesson that opens then shows its slides in the panel, which draws them."""
        self.start_platform()
        self.open_atom()
        before = peak_megabytes(self.program.pid)
        self.main_before = main_thread_seconds(self.program.pid)
        began = self.open_file(path)
        seconds, picture = self.settled(began)
        if with_panel and path.suffix == ".pxl" and not picture.patch(lesson_walk.AMBER, 2000):
            self.keep(picture, path.name + " opened")
            began = time.monotonic()
            self.tap(slides_walk.OPEN_BUTTON)
            shown, picture = self.settled(began)
            print(f"  opened in {seconds:.2f} s at {peak_megabytes(self.program.pid):.0f} MB; the panel "
                  f"{'did not settle' if shown is None else f'in {shown:.2f} s'}", flush=True)
            seconds = None if shown is None else seconds + shown
            if "Label" in path.name:
                # A slide's labels come with the slide: its thumbnail shows it over the atom.
                seconds, picture = self.tap_and_settle(path, picture, seconds, self.thumbnail(0), "the slide")
            if "Slide name" in path.name:
                # The show names the slide on a plate over the view.
                seconds, picture = self.tap_and_settle(path, picture, seconds, slides_walk.SHOW_BUTTON, "the show")
            if "note" in path.name:
                # A note is the slide's text, which the text panel shows: the first slide's, then the second's.
                for step, index in enumerate((0, 1, 0)):
                    self.keep(picture, path.name + f" before text {step + 1}")
                    strip = self.thumbnail(index)[0] - 52, self.thumbnail(index)[1] + 45
                    began = time.monotonic()
                    self.tap(strip)
                    shown, picture = self.settled(began)
                    print(f"  the text panel of slide {index + 1} "
                          f"{'did not settle' if shown is None else f'in {shown:.2f} s'} at "
                          f"{peak_megabytes(self.program.pid):.0f} MB", flush=True)
                    self.keep(picture, path.name + f" text {step + 1}")
                    time.sleep(10)
                    self.keep(desktop.Picture(self.home / "Xvfb_screen0"), path.name + f" text {step + 1} later")
        return before, seconds, picture

    def tap_and_settle(self, path, picture, seconds, point, what):
        """Keeps the picture before, taps the point and waits for the screen to settle: the seconds so far with those
        of the wait added, and the picture that stays."""
        self.keep(picture, path.name + " before " + what.removeprefix("the "))
        began = time.monotonic()
        self.tap(point)
        shown, picture = self.settled(began)
        print(f"  {what} {'did not settle' if shown is None else f'in {shown:.2f} s'} at "
              f"{peak_megabytes(self.program.pid):.0f} MB", flush=True)
        return (None if shown is None or seconds is None else seconds + shown), picture

    def fan_out(self, path):
        """Opened, given one slide more and saved on this machine beside it: the seconds and picture of the save."""
        before, seconds, picture = self.project(path, with_panel=False)
        print(f"  opened in {seconds:.2f} s at {peak_megabytes(self.program.pid):.0f} MB", flush=True)
        self.keep(picture, path.stem + " opened")
        # The slide is added by the panel's button when it answers in time; the save runs either way.
        self.tap(slides_walk.OPEN_BUTTON)
        time.sleep(3)
        self.tap(slides_walk.ADD_BUTTON)
        time.sleep(3)
        if desktop.Picture(self.home / "Xvfb_screen0").patch(lesson_walk.AMBER, 3000):
            self.press("Return")
            time.sleep(2)
        self.keep(desktop.Picture(self.home / "Xvfb_screen0"), path.stem + " before the save")
        self.press("ctrl+s")
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(slides_walk.SAVE_LOCALLY)
        time.sleep(3)
        self.press("ctrl+a")
        self.type(str(self.home / "fanned out.pxl"))
        began = time.monotonic()
        self.press("Return")
        seconds, picture = self.settled(began)
        saved = self.home / "fanned out.pxl"
        print(f"  saved {saved.stat().st_size if saved.exists() else 'nothing'}", flush=True)
        return before, seconds, picture

    def archive(self, path):
        stored = self.data / "lumetras/locale/terms.zip"
        stored.parent.mkdir(parents=True, exist_ok=True)
        stored.write_bytes(path.read_bytes())
        began = time.monotonic()
        self.start_platform()
        self.see("the login page", desktop.shows_login_form, 180)
        return 0.0, time.monotonic() - began, self.last_picture()

    def last_picture(self):
        return desktop.Picture(self.home / "Xvfb_screen0")

    def picture(self, path):
        """Eight cloud lessons with the picture as their thumbnail, on the files page."""
        self.start_platform()
        address = self.env["LUMETRAS_SERVICE_URL"]
        login = json.dumps({"login": "teacher", "password": hashlib.md5(self.password.encode()).hexdigest()})
        request = urllib.request.Request(address + "/api/users/login", login.encode(),
                                         {"Content-Type": "application/json"})
        token = json.load(urllib.request.urlopen(request))["profile"]["apiToken"]
        for index in range(8):
            boundary = uuid.uuid4().hex
            parts = [f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n{value}\r\n'.encode()
                     for name, value in (("moduleId", 2), ("creatorId", 2), ("name", f"Lesson {index + 1}"))]
            parts += [f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"; filename="{file}"\r\n\r\n'.encode()
                      + content + b"\r\n"
                      for name, file, content in (("file", "a.pxl", b"state"), ("thumb", "a.png", path.read_bytes()))]
            body = b"".join(parts) + f"--{boundary}--\r\n".encode()
            upload = urllib.request.Request(address + "/api/files", body,
                                            {"Api-Token": token,
                                             "Content-Type": f"multipart/form-data; boundary={boundary}"})
            urllib.request.urlopen(upload).read()
        self.log_in()
        self.see("the apps page at rest", lambda picture: self.first(picture, lesson_walk.SHELL_BLUE, 60))
        before = peak_megabytes(self.program.pid)
        began = time.monotonic()
        self.tap(player_walk.FILES)
        seconds, picture = self.settled(began)
        return before, seconds, picture


def arguments_taking_shots():
    """The command's arguments without "--shots FOLDER", which makes `Opening.keep` keep its pictures there."""
    arguments = sys.argv[1:]
    if "--shots" in arguments:
        at = arguments.index("--shots")
        os.environ["HOSTILE_SHOTS"] = arguments[at + 1]
        pathlib.Path(arguments[at + 1]).mkdir(parents=True, exist_ok=True)
        del arguments[at : at + 2]
    return arguments


def main():
    arguments = arguments_taking_shots()
    folder, names = pathlib.Path(arguments[0]).resolve(), arguments[1:]
    paths = [folder / name for name in names] if names else sorted(folder.iterdir())
    print(f"{'file':34} {'bytes':>9} {'seconds':>8} {'main s':>7} {'peak MB':>8} {'before':>7}  answers")
    for path in paths:
        walk = Opening()
        walk.setUp()
        try:
            kind = {".zip": "language", ".png": "picture"}.get(path.suffix, "project")
            if kind == "language":
                before, seconds, picture = walk.archive(path)
            elif kind == "picture":
                before, seconds, picture = walk.picture(path)
            elif path.name == "Fan-out.pxl":
                before, seconds, picture = walk.fan_out(path)
            else:
                before, seconds, picture = walk.project(path)
            walk.keep(picture, path.name)
            peak = peak_megabytes(walk.program.pid)
            # Of the main thread, from the open to the screen that stays (a lesson's projects only).
            main = main_thread_seconds(walk.program.pid) - getattr(walk, "main_before", 0.0)
            main_text = f"{main:7.2f}" if hasattr(walk, "main_before") else ""
            answers = walk.answers(picture, kind)
            shown = "" if seconds is None else f"{seconds:8.2f}"
            print(f"{path.name:34} {path.stat().st_size:9} {shown:>8} {main_text:>7} {peak:8.0f} {before:7.0f}  "
                  f"{'yes' if answers else 'NO'}", flush=True)
        except Exception as error:  # noqa: BLE001 - one file's failure is reported, and the others still run
            print(f"{path.name:34} failed: {error}", flush=True)
        finally:
            walk.doCleanups()


if __name__ == "__main__":
    main()
