"""The message server's attacks against the release program in its window, with the text panel open on a large
document:

    build/release/bin/hostile_files_bench /tmp/hostile "Note document 1 MiB.pxl"
    python3 bench/html_panel_window.py "/tmp/hostile/Note document 1 MiB.pxl" [--shots FOLDER]

The lesson is opened over the atom and its first slide's text panel shown, whose page joins its channel and is sent
the document. The page's port, secret and channel are what any process of the same user can read: the listening
sockets of the program and its memory, where the secret is the path of the server's opening request. Then
html_panel_attacks.py beside this file connects with them: ATTACK_JOINERS clients that join the page's channel and
never read (60 unless set), ATTACK_READERS that join it and read all (25), and the other kinds at the counts that
their variables give (none unless set). Printed: the program's resident memory (VmRSS) before, at its highest while
they are connected and after they have gone, its peak (VmHWM); whether a line typed into the page while they are
connected reaches the program (the slide is marked changed, and the lesson saved then holds the line)."""

import os
import pathlib
import re
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import hostile_files  # noqa: E402
import slides_walk  # noqa: E402

ATTACKS = pathlib.Path(__file__).resolve().parent / "html_panel_attacks.py"
TYPED = "Typed among the joiners"
# The Edit button below the text panel while it shows a note to be read, in the window of 1024 x 700.
EDIT_BUTTON = (140, 509)


def resident_megabytes(pid):
    return hostile_files.peak_megabytes(pid, "VmRSS:")


def listening_ports(pid):
    """The loopback TCP ports on which the process listens."""
    inodes = set()
    for fd in pathlib.Path(f"/proc/{pid}/fd").iterdir():
        try:
            target = os.readlink(fd)
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    ports = []
    for line in pathlib.Path(f"/proc/{pid}/net/tcp").read_text().splitlines()[1:]:
        fields = line.split()
        if fields[3] == "0A" and fields[9] in inodes:
            ports.append(int(fields[1].split(":")[1], 16))
    return ports


def texts_in_memory(pid, pattern):
    """The UTF-16 texts in the process's writable memory that match the pattern of their UTF-16 bytes."""
    found = set()
    with open(f"/proc/{pid}/maps") as maps, open(f"/proc/{pid}/mem", "rb", buffering=0) as memory:
        for line in maps:
            fields = line.split()
            if "rw" not in fields[1] or (len(fields) > 5 and not fields[5].startswith("[heap")):
                continue
            start, end = (int(part, 16) for part in fields[0].split("-"))
            try:
                memory.seek(start)
                data = memory.read(end - start)
            except (OSError, ValueError, OverflowError):
                continue
            for match in re.finditer(pattern, data):
                found.add(match.group(1).decode("utf-16-le"))
    return found


def utf16(text):
    return re.escape(text.encode("utf-16-le"))


def opens(port, token):
    """Whether the server at the port takes the secret in its opening request."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as connection:
            connection.sendall(f"GET /{token} HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Key: "
                               "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n".encode())
            return connection.recv(64).startswith(b"HTTP/1.1 101")
    except OSError:
        return False


def page_secret(pid):
    """The port, secret and channel of the text panel's message server."""
    hexes = b"((?:[0-9a-f]\x00){32})"
    tokens = texts_in_memory(pid, utf16("/") + hexes)
    channels = texts_in_memory(pid, b"(" + utf16("EditorSocketServer") + b"(?:[0-9]\x00)+)")
    for port in listening_ports(pid):
        for token in tokens:
            if opens(port, token):
                return port, token, sorted(channels, key=lambda name: int(name[len("EditorSocketServer"):]))
    raise RuntimeError(f"no server took any of {len(tokens)} secrets on {listening_ports(pid)}")


class Panel(hostile_files.Opening):
    def toolbar(self, picture):
        """Whether the text panel edits: its tool bar shows, whatever line of the document lies below it."""
        return self.at(picture, slides_walk.TOOL_BAR) == slides_walk.TOOL_BAR_GREY

    def sample(self, stop, highest):
        while not stop.is_set():
            highest[0] = max(highest[0], resident_megabytes(self.program.pid))
            time.sleep(0.2)

    def run_attack(self, path):
        self.start_platform()
        self.open_atom()
        self.open_file(path)
        seconds, picture = self.settled(time.monotonic())
        self.keep(picture, "opened")
        self.tap(slides_walk.OPEN_BUTTON)
        self.settled(time.monotonic())
        strip = self.thumbnail(0)[0] - 52, self.thumbnail(0)[1] + 45
        began = time.monotonic()
        self.tap(strip)
        # A slide's note shows to be read first; its Edit button lets the page edit it.
        self.see("the text panel", lambda picture: self.toolbar(picture) or bool(self.read_text(picture)), 120)
        if not self.toolbar(self.last):
            self.tap(EDIT_BUTTON)
            self.see("the text panel editing", self.toolbar, 120)
        # The page's caret blinks, so the screen never stays the same: the program's main thread falls quiet.
        shown = self.quiet(began)
        picture = self.last_picture()
        self.keep(picture, "the text panel")
        print(f"the text panel with its document in {shown:.2f} s at "
              f"{resident_megabytes(self.program.pid):.0f} MB", flush=True)

        port, token, channels = page_secret(self.program.pid)
        channel = os.environ.get("ATTACK_CHANNEL", channels[-1])
        print(f"port {port}, channels {channels}: joining {channel}", flush=True)
        before = resident_megabytes(self.program.pid)
        environment = dict(os.environ)
        for kind, fallback in (("FRAGMENTS", 0), ("DRAFT", 0), ("FRAMES", 0), ("CHANNELS", 0), ("PLAIN", 0), ("NAMES", 0),
                               ("JOINERS", 60), ("READERS", 25)):
            environment.setdefault("ATTACK_" + kind, str(fallback))
        stop, highest = threading.Event(), [before]
        sampler = threading.Thread(target=self.sample, args=(stop, highest), daemon=True)
        sampler.start()
        main_before = hostile_files.main_thread_seconds(self.program.pid)
        attacker = subprocess.Popen([sys.executable, ATTACKS, str(port), token, channel], env=environment,
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        said = attacker.stdout.readline().strip()
        print(f"attack: {said}", flush=True)
        time.sleep(3)
        self.keep(self.last_picture(), "attacked")

        # A line typed at the end of the document, while they are all connected.
        self.tap(slides_walk.DOCUMENT)
        time.sleep(0.5)
        self.press("ctrl+End")
        typed_at = time.monotonic()
        self.type(" " + TYPED)
        marked = None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            picture = self.last_picture()
            if self.strips(picture, slides_walk.DARK_RED) >= 1:
                marked = time.monotonic() - typed_at
                break
            time.sleep(0.2)
        self.keep(self.last_picture(), "typed")
        print(f"the slide {'was not marked' if marked is None else f'was marked {marked:.2f} s after the keys'}",
              flush=True)
        during = highest[0]
        saved = self.home / "saved among joiners.pxl"
        self.save_as(saved)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and not saved.exists():
            time.sleep(0.5)
        time.sleep(2)
        holds = saved.exists() and TYPED.encode() in slides_walk.record_of(saved.read_bytes())[1]
        self.keep(self.last_picture(), "saved")
        attacker.stdin.close()
        attacker.wait(60)
        main = hostile_files.main_thread_seconds(self.program.pid) - main_before
        time.sleep(5)
        stop.set()
        sampler.join()
        after = resident_megabytes(self.program.pid)
        print(f"resident {before:.0f} MB before, {during:.0f} MB at most while attacked, {after:.0f} MB after; "
              f"peak {hostile_files.peak_megabytes(self.program.pid):.0f} MB; main thread {main:.2f} s meanwhile; "
              f"the saved lesson {'holds' if holds else 'LACKS'} the typed line", flush=True)
        answered = self.answers(self.last_picture(), "project")
        print(f"the window answers afterwards: {'yes' if answered else 'NO'}", flush=True)


def main():
    arguments = hostile_files.arguments_taking_shots()
    walk = Panel()
    walk.setUp()
    try:
        walk.run_attack(pathlib.Path(arguments[0]).resolve())
    finally:
        walk.doCleanups()


if __name__ == "__main__":
    main()
