"""A private X server on which a walk drives the real programs with xdotool and looks at their pixels.

The programs are those in LUMETRAS_BIN, by default the release build's. With LUMETRAS_SHOTS set, each thing that a walk
waits for leaves a picture in that folder.
"""

import array
import ctypes
import os
import pathlib
import signal
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
BIN = pathlib.Path(os.environ.get("LUMETRAS_BIN", ROOT / "build/release/bin"))
WIDTH, HEIGHT = 1600, 1000
# The splash's progress bar, which stands at the bottom of the window until the first screen shows.
PROGRESS_BAR = 0xB3D3EB
# The login form's wide button: amber once both fields hold something, dimmed until then.
LOGIN_BUTTON, DIMMED_LOGIN_BUTTON = 0xFFC200, 0x496484
# Stands in for the speech program and writes down what it is asked to say, a line each time.
SPEAKER = """#!/bin/sh
printf '%s\\n' "$*" >> "$SPEECH_LOG"
"""


def shows_login_form(picture):
    return bool(picture.patch(LOGIN_BUTTON, 3000) or picture.patch(DIMMED_LOGIN_BUTTON, 3000))


def ask_to_close(display_name, window):
    """Does what a window manager does when the user clicks the window's close button."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = ctypes.c_void_p(x11.XOpenDisplay(display_name.encode()))
    protocols, delete = (x11.XInternAtom(display, name, False) for name in (b"WM_PROTOCOLS", b"WM_DELETE_WINDOW"))
    client_message, bits = 33, 32
    event = struct.pack("iLiPLLil", client_message, 0, True, 0, window, protocols, bits, delete).ljust(192, b"\0")
    x11.XSendEvent(display, ctypes.c_ulong(window), False, ctypes.c_long(0), event)
    x11.XCloseDisplay(display)


class Picture:
    """The screen at one moment. Colours are 0xRRGGBB."""

    def __init__(self, framebuffer):
        self.bytes = framebuffer.read_bytes()[-WIDTH * HEIGHT * 4 :]
        self.pixels = array.array("I", self.bytes)

    def at(self, x, y):
        return self.pixels[y * WIDTH + x] & 0xFFFFFF

    def samples(self, step=4):
        return ((x, y, self.at(x, y)) for y in range(0, HEIGHT, step) for x in range(0, WIDTH, step))

    def patch(self, color, area=1500):
        """A point in the first patch of that colour, or None when it covers fewer pixels than that in all."""
        points = [(x, y) for x, y, found in self.samples() if found == color]
        return (points[0][0] + 8, points[0][1] + 8) if len(points) * 16 >= area else None

    def save(self, path):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        rgb = bytearray(WIDTH * HEIGHT * 3)
        for channel in range(3):
            rgb[channel::3] = self.bytes[2 - channel :: 4]
        rows = b"".join(b"\0" + rgb[y * WIDTH * 3 : (y + 1) * WIDTH * 3] for y in range(HEIGHT))
        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
        path.write_bytes(
            b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
        )


class Walk(unittest.TestCase):
    """Each test has a screen and a home folder of its own."""

    def setUp(self):
        self.home = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.data = self.home / "data"
        self.env = {name: value for name, value in os.environ.items() if not name.startswith(("LUMETRAS_", "WAYLAND_"))}
        self.env.update(HOME=str(self.home), XDG_DATA_HOME=str(self.data), XDG_RUNTIME_DIR=str(self.home))
        self.env.update(LC_ALL="C.UTF-8", LANGUAGE="en", QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1")
        # With no key repeat: on a busy machine a key that xdotool presses may stay down past the repeat delay before
        # its release comes, and would be typed again.
        server = self.launch(
            "Xvfb", "-displayfd", "1", "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-fbdir", self.home, "-noreset", "-r",
            stdout=subprocess.PIPE,
        )
        self.env["DISPLAY"] = ":" + server.stdout.readline().strip()

    def install(self):
        """Installs the programs below the home folder, and answers the folder of the installed programs."""
        prefix = self.home / "prefix"
        subprocess.run(["cmake", "--install", BIN.parent, "--prefix", prefix], check=True, capture_output=True)
        return prefix / "bin"

    def as_nobody(self):
        """The options of `launch` that run a program as a user whom permissions bind: root ignores them. Call it before
        the program's folders exist; the data folder is that user's."""
        if os.geteuid() != 0:
            return {}
        nobody = 65534
        self.home.chmod(0o755)
        for folder in (self.data, self.home / "runtime"):
            folder.mkdir(mode=0o700)
            os.chown(folder, nobody, nobody)
        self.env["XDG_RUNTIME_DIR"] = str(self.home / "runtime")
        return {"user": nobody, "group": nobody, "extra_groups": []}

    def start_platform(self):
        """Starts the service with a sample account, whose password goes into `password`, and the platform edition
        against it, as `program`."""
        service_data = self.home / "service"
        made = subprocess.run(
            [BIN / "lumetras-service", "add-user", "teacher", "--data", service_data],
            env=self.env, capture_output=True, text=True, check=True,
        )
        self.password = made.stdout.strip()
        service = self.launch(BIN / "lumetras-service", "serve", "--data", service_data, stdout=subprocess.PIPE)
        self.env["LUMETRAS_SERVICE_URL"] = service.stdout.readline().strip()
        self.program = self.launch(BIN / "lumetras-platform", stderr=subprocess.PIPE)
        self.await_window()

    def sign_in(self, password):
        """Types the sample account's name and that password into the login form, and sends it."""
        self.press("ctrl+a")
        self.type("teacher")
        self.press("Tab", "ctrl+a")
        self.type(password)
        self.press("Return")

    def launch(self, *command, **options):
        process = subprocess.Popen(command, env=self.env, text=True, start_new_session=True, **options)
        self.addCleanup(self.end, process)
        return process

    @staticmethod
    def end(process):
        """Ends a process together with those that it started."""
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGTERM)
        process.communicate()

    def record_speech(self):
        """Puts the stand-in speaker first in the way of the programs started after it, and answers the file where
        each thing that they say is written down."""
        speaker = self.home / "speaker" / "espeak-ng"
        speaker.parent.mkdir()
        speaker.write_text(SPEAKER)
        speaker.chmod(0o755)
        log = self.home / "speech.txt"
        log.touch()
        self.env.update(PATH=f"{speaker.parent}:{self.env['PATH']}", SPEECH_LOG=str(log))
        return log

    def xdotool(self, *arguments):
        command = ["xdotool", *map(str, arguments)]
        return subprocess.run(command, env=self.env, text=True, capture_output=True, timeout=60).stdout

    def await_window(self):
        """Gives the program's window the keyboard, and notes its place in `window`: x, y, width and height."""
        found = self.wait("the window", lambda _: self.xdotool("search", "--onlyvisible", "--name", "."))
        window = found.split()[-1]
        self.xdotool("windowfocus", "--sync", window)
        place = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        self.window = tuple(int(place[name]) for name in ("X", "Y", "WIDTH", "HEIGHT"))

    def click(self, point):
        self.xdotool("mousemove", *point, "click", 1)

    def press(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text):
        self.xdotool("type", "--", text)

    def wait(self, what, look, seconds=60):
        """Answers what `look` finds in a picture of the screen, once it finds the same twice running."""
        deadline, former = time.monotonic() + seconds, None
        while True:
            picture = Picture(self.home / "Xvfb_screen0")
            found = look(picture)
            is_settled = found and found == former
            if is_settled or time.monotonic() > deadline:
                if folder := os.environ.get("LUMETRAS_SHOTS"):
                    picture.save(pathlib.Path(folder, what.replace(" ", "-") + ".png"))
                self.assertTrue(is_settled, f"Waited in vain for {what}")
                return found
            former = found
            time.sleep(0.5)
