"""`./run.sh --platform` as a user meets it: started, ended in each of the usual ways and started again at once, with
the program's window up and the service answering every time, and nothing of either left behind."""

import ctypes
import hashlib
import json
import os
import pathlib
import pty
import re
import shutil
import signal
import socket
import subprocess
import threading
import time
import unittest
import urllib.error
import urllib.request

BUILD = os.environ.get("LUMETRAS_BUILD_DIR")
if BUILD:
    os.environ.setdefault("LUMETRAS_BIN", str(pathlib.Path(BUILD, "bin")))

import desktop  # noqa: E402 (reads LUMETRAS_BIN)

OPENER = urllib.request.build_opener(urllib.request.ProxyHandler({}))
# Whatever the script leaves running becomes a child of this process, where the test can find it.
PR_SET_CHILD_SUBREAPER = 36
ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Script:
    """run.sh in a terminal of its own, so that Ctrl+C reaches it as it reaches a user's."""

    def __init__(self, tree, env):
        self.output, self.lines = b"", threading.Condition()
        self.pid, self.terminal = pty.fork()
        if self.pid == 0:
            os.chdir(tree)
            os.execve("/bin/bash", ["bash", "./run.sh", "--platform"], env)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            try:
                chunk = os.read(self.terminal, 4096)
            except OSError:
                chunk = b""
            with self.lines:
                self.output += chunk
                self.lines.notify_all()
            if not chunk:
                return

    def kill(self):
        """For a test that failed half-way: the group holds the script and whatever it started."""
        try:
            os.killpg(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass

    def text(self):
        return self.output.decode(errors="replace").replace("\r\n", "\n")

    def await_text(self, pattern, seconds=120):
        with self.lines:
            self.lines.wait_for(lambda: re.search(pattern, self.text()), seconds)
        found = re.search(pattern, self.text())
        assert found, f"Waited in vain for {pattern!r} in:\n{self.text()}"
        return found

    def await_end(self, seconds=60):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                # What the script wrote last may still wait in the terminal: read it to the end before closing.
                self.reader.join(10)
                os.close(self.terminal)
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.2)
        raise AssertionError(f"run.sh did not end:\n{self.text()}")


class RunScript(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.tree = self.home / "tree"
        for file in ("run.sh", "tools/build/common.sh"):
            (self.tree / file).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(desktop.ROOT / file, self.tree / file)
        self.port = free_port()
        self.env.update(LUMETRAS_BIN=str(desktop.BIN), LUMETRAS_SERVICE_PORT=str(self.port), TERM="dumb")
        self.xvfb = {int(child.split()[0]) for child in self.children()}
        self.addCleanup(self.end_left_over)

    @staticmethod
    def children():
        """The processes whose parent is this one."""
        found = []
        for status in pathlib.Path("/proc").glob("[0-9]*/status"):
            try:
                fields = dict(line.split(":\t", 1) for line in status.read_text().splitlines() if ":\t" in line)
            except OSError:
                continue
            if int(fields.get("PPid", 0)) == os.getpid():
                found.append(f"{status.parent.name} {fields['Name'].strip()}")
        return found

    def left_over(self):
        """What of ours runs still, apart from the X server and the sanitizers' symbolizer; orphans are reaped as they
        are found. A sanitized program that is killed may have started the symbolizer for its report, which then
        reads the program's debugging data for a minute or more on a busy machine before it ends."""
        while True:
            try:
                if os.waitpid(-1, os.WNOHANG)[0] == 0:
                    break
            except ChildProcessError:
                break
        return [child for child in self.children()
                if int(child.split()[0]) not in self.xvfb and child.split(maxsplit=1)[1] != "llvm-symbolizer"]

    def end_left_over(self):
        """For a test that failed with something still running."""
        for child in self.left_over():
            try:
                os.kill(int(child.split()[0]), signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.left_over()

    def start(self):
        script = Script(self.tree, self.env)
        self.addCleanup(script.kill)
        address = script.await_text(r"The service runs at (http://\S+)\.")[1]
        self.await_window()
        answer = urllib.request.Request(address + "/api/users/login", b"{}", {"Content-Type": "application/json"})
        try:
            OPENER.open(answer, timeout=10).close()
        except urllib.error.HTTPError:
            pass  # A refusal is an answer.
        return script, address

    def assertEnded(self, script, code):
        self.assertEqual(script.await_end(), code, script.text())
        self.assertEqual(self.left_over(), [], script.text())

    def log_in(self, address, login, password):
        body = json.dumps({"login": login, "password": hashlib.md5(password.encode()).hexdigest()}).encode()
        request = urllib.request.Request(address + "/api/users/login", body, {"Content-Type": "application/json"})
        try:
            with OPENER.open(request, timeout=10) as answer:
                return json.loads(answer.read())
        except urllib.error.HTTPError as error:
            return json.loads(error.read())

    def test_starts_again_after_each_way_of_ending(self):
        script, address = self.start()
        field = r'\s+(\S+)\s+into "{}"'
        email = script.await_text(field.format("E-mail address"))[1]
        password = script.await_text(field.format("Password"))[1]
        self.assertRegex(email, r"^[^@\s]+@[^@\s]+\.[^@\s]+$")
        self.assertIn("apiToken", self.log_in(address, email, password)["profile"])
        window = int(self.xdotool("search", "--onlyvisible", "--name", ".").split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        self.assertEnded(script, 0)

        script, address = self.start()
        self.assertIn("the password that the first start showed", script.text())
        os.write(script.terminal, b"\x03")
        self.assertEnded(script, 130)

        script, address = self.start()
        # The command that the start-up line names for a lost password, as a user would paste it.
        command = script.await_text(r"To set a new one: (.+)")[1].strip()
        made = subprocess.run(command, shell=True, cwd=self.tree, env=self.env, capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.assertIn("apiToken", self.log_in(address, email, made.stdout.strip())["profile"])
        os.kill(script.pid, signal.SIGTERM)
        self.assertEnded(script, 143)

    def test_a_killed_script_takes_the_program_and_the_service_with_it(self):
        # Killed from elsewhere, with no terminal to hang up on what it started, as a user's kill -9 finds it.
        script = subprocess.Popen(
            ["bash", "./run.sh", "--platform"], cwd=self.tree, env=self.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True,
        )
        self.addCleanup(script.stdout.close)
        output = ""
        while "The service runs at" not in output:
            line = script.stdout.readline().decode(errors="replace")
            self.assertTrue(line, output)
            output += line
        self.await_window()
        script.kill()
        script.wait()
        deadline = time.monotonic() + 60
        while (left := self.left_over()) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(left, [], output)

        script, _ = self.start()
        os.kill(script.pid, signal.SIGTERM)
        self.assertEnded(script, 143)

    def test_a_service_left_on_the_port_is_named_in_one_line(self):
        with socket.create_server(("127.0.0.1", self.port)):
            script = Script(self.tree, self.env)
            self.assertNotEqual(script.await_end(), 0)
        complaint = [line for line in script.text().splitlines() if str(self.port) in line]
        self.assertEqual(len(complaint), 1, script.text())
        self.assertIn("earlier run", complaint[0])
        self.assertEqual(self.xdotool("search", "--onlyvisible", "--name", "."), "")
        self.assertEqual(self.left_over(), [])


if __name__ == "__main__":
    unittest.main()
