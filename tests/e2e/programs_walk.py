"""The release programs besides the table: each starts, does its first thing and ends cleanly."""

import subprocess
import urllib.request

import desktop


class Programs(desktop.Walk):
    def test_the_service_answers_and_stops(self):
        service = self.launch(desktop.BIN / "lumetras-service", "serve", "--data", self.home, stdout=subprocess.PIPE)
        address = service.stdout.readline().strip()
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        with opener.open(address + "/ping.php", timeout=30) as answer:
            self.assertEqual(answer.status, 200)
        service.terminate()
        service.communicate(timeout=60)
        self.assertEqual(service.returncode, 0)

    def test_the_platform_edition_shows_its_stage_and_closes(self):
        program = self.launch(desktop.BIN / "lumetras-platform", stderr=subprocess.PIPE)
        self.await_window()
        x, y, width, height = self.window
        bar = (x + 2, y + height - 3)
        self.wait("the platform's splash", lambda picture: picture.at(*bar) == desktop.PROGRESS_BAR)
        self.wait("the platform's stage", lambda picture: picture.at(*bar) not in (0, desktop.PROGRESS_BAR))
        window = self.xdotool("search", "--onlyvisible", "--name", ".").split()[-1]
        desktop.ask_to_close(self.env["DISPLAY"], int(window))
        _, console = program.communicate(timeout=60)
        self.assertEqual(program.returncode, 0, console)
