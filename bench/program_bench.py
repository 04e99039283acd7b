"""The release program as a user starts it, on a private 1920 × 1080 screen with software OpenGL: the time from the
start of the process to the uncovered table on a second run, what a still table costs the processor, and the peak
memory after a few picks. bench/run.sh runs it; on its own: python3 bench/program_bench.py [build/release/bin].

    python3 bench/program_bench.py --starts N FOLDER...

only measures the start, second runs, N times for each folder of programs in turn, so that two builds meet the same load
in the same run; it gives the load average beside the figures."""

import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests/e2e"))
import desktop  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
# Where uranium's cube lies on the still table, and where it lies once the camera has come to it.
URANIUM = [(0.422, 0.818), (0.4835, 0.488)]
desktop.WIDTH, desktop.HEIGHT = WIDTH, HEIGHT
TITLE = "^Lumetras : RevedizaVarez$"
TICKS = os.sysconf("SC_CLK_TCK")


class Screen:
    def __init__(self, home):
        self.home = home
        self.env = {name: value for name, value in os.environ.items() if not name.startswith(("LUMETRAS_", "WAYLAND_"))}
        self.env.update(HOME=str(home), XDG_DATA_HOME=str(home / "data"), XDG_RUNTIME_DIR=str(home))
        self.env.update(LC_ALL="C.UTF-8", LANGUAGE="en", QT_QPA_PLATFORM="xcb", LIBGL_ALWAYS_SOFTWARE="1")
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-fbdir", home, "-noreset"],
            stdout=subprocess.PIPE, text=True, start_new_session=True,
        )
        self.env["DISPLAY"] = ":" + self.server.stdout.readline().strip()

    def xdotool(self, *arguments):
        command = ["xdotool", *map(str, arguments)]
        return subprocess.run(command, env=self.env, text=True, capture_output=True, timeout=60).stdout.strip()

    def picture(self):
        return desktop.Picture(self.home / "Xvfb_screen0")

    def close(self):
        os.killpg(self.server.pid, signal.SIGTERM)
        self.server.communicate()


def processor_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def peak_megabytes(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
    return 0


def start(screen, program):
    """Answers the process, the window and the seconds until the splash had gone from the shown table."""
    began = time.monotonic()
    process = subprocess.Popen([program], env=screen.env, start_new_session=True, stderr=subprocess.DEVNULL)
    while time.monotonic() - began < 120:
        window = screen.xdotool("search", "--name", TITLE)
        if window:
            place = dict(line.split("=") for line in screen.xdotool("getwindowgeometry", "--shell", window).split())
            x, y, height = int(place["X"]), int(place["Y"]), int(place["HEIGHT"])
            if screen.picture().at(x + 2, min(y + height - 3, HEIGHT - 1)) != desktop.PROGRESS_BAR:
                return process, window, time.monotonic() - began
        time.sleep(0.02)
    raise RuntimeError("The table did not show within two minutes.")


def stop(screen, process, window):
    desktop.ask_to_close(screen.env["DISPLAY"], int(window))
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def starts(runs, folders):
    """The second run's start of each folder's table edition, taken in turn: a first run for each, then `runs` rounds."""
    timings = {folder: [] for folder in folders}
    with tempfile.TemporaryDirectory() as parent:
        homes = {folder: pathlib.Path(parent, str(index)) for index, folder in enumerate(folders)}
        for home in homes.values():
            home.mkdir()
        screens = {folder: Screen(home) for folder, home in homes.items()}
        try:
            for round in range(runs + 1):
                for folder in folders:
                    screen = screens[folder]
                    process, window, seconds = start(screen, pathlib.Path(folder) / "lumetras-table")
                    time.sleep(1)
                    if round == 0:
                        # As in the full measurement: the second runs find the window as large as the screen.
                        screen.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WIDTH,
                                       HEIGHT)
                        time.sleep(2)
                    stop(screen, process, window)
                    if round > 0:
                        timings[folder].append(seconds)
        finally:
            for screen in screens.values():
                screen.close()
    load = " ".join(f"{value:.1f}" for value in os.getloadavg())
    for folder, seconds in timings.items():
        seconds.sort()
        print(f"{folder}: start to the uncovered table, second runs: median {seconds[len(seconds) // 2]:5.2f} s, "
              f"{seconds[0]:5.2f} to {seconds[-1]:5.2f} s over {len(seconds)}")
    print(f"load average at the end: {load}")


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--starts":
        return starts(int(sys.argv[2]), sys.argv[3:])
    programs = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else desktop.ROOT / "build/release/bin")
    program = programs / "lumetras-table"
    with tempfile.TemporaryDirectory() as folder:
        screen = Screen(pathlib.Path(folder))
        try:
            # The first run copies the assets and leaves the window as large as the screen for the second.
            process, window, first = start(screen, program)
            time.sleep(2)
            screen.xdotool("windowmove", "--sync", window, 0, 0, "windowsize", "--sync", window, WIDTH, HEIGHT)
            time.sleep(2)
            stop(screen, process, window)

            process, window, second = start(screen, program)
            print(f"start to the uncovered table    first run {first:5.2f} s   second run {second:5.2f} s")

            time.sleep(8)  # the cubes have flown in and the camera has come to rest
            before, began = processor_seconds(process.pid), time.monotonic()
            time.sleep(10)
            used = (processor_seconds(process.pid) - before) / (time.monotonic() - began)
            print(f"still table                     {used * 100:5.2f}% of one core over 10 s")

            if folder := os.environ.get("LUMETRAS_SHOTS"):
                screen.picture().save(pathlib.Path(folder, "still.png"))
            # Uranium twice: the callout, then, where the camera has brought it, the panel and the atom.
            for x, y in URANIUM:
                screen.xdotool("mousemove", WIDTH * x, HEIGHT * y, "click", 1)
                time.sleep(3)
            if folder := os.environ.get("LUMETRAS_SHOTS"):
                screen.picture().save(pathlib.Path(folder, "uranium.png"))
            screen.xdotool("key", "Escape", "Escape")
            time.sleep(2)
            print(f"peak memory                     {peak_megabytes(process.pid):5.0f} MB")
            stop(screen, process, window)
        finally:
            screen.close()


if __name__ == "__main__":
    main()
