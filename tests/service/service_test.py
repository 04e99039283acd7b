"""Runs the real lumetras-service and talks to it over HTTP, as a hostile or careless client might."""

import contextlib
import hashlib
import json
import os
import resource
import select
import signal
import socket
import sqlite3
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SERVICE = Path(os.environ["LUMETRAS_BUILD_DIR"]) / "bin" / "lumetras-service"
OPENER = urllib.request.build_opener(urllib.request.ProxyHandler({}))


def digest(password):
    return hashlib.md5(password.encode()).hexdigest()


class ServiceTest(unittest.TestCase):
    def setUp(self):
        self.data = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.passwords = {name: self.add_user(name).stdout.strip() for name in ("ada", "bob")}
        self.start()
        self.addCleanup(self.stop)

    def add_user(self, name):
        return subprocess.run([SERVICE, "add-user", "--data", self.data, name], capture_output=True, text=True)

    def start(self, **environment):
        self.process = subprocess.Popen([SERVICE, "serve", "--data", self.data], stdout=subprocess.PIPE, text=True,
                                        env={**os.environ, **environment})
        self.address = self.process.stdout.readline().strip()
        self.port = int(self.address.rsplit(":", 1)[1])

    @staticmethod
    def read_answer(connection):
        """The head of an answer, and its body when it has one rather than a 100 Continue."""
        answer = b""
        while b"\r\n\r\n" not in answer:
            answer += connection.recv(4096)
        head, body = answer.split(b"\r\n\r\n", 1)
        status = head.split(b"\r\n")[0]
        lengths = [int(line.split(b":")[1]) for line in head.split(b"\r\n")
                   if line.lower().startswith(b"content-length:")]
        # Without a length, the body ends with the connection.
        while not status.endswith(b"100 Continue") and (len(body) < lengths[0] if lengths else True):
            more = connection.recv(4096)
            if not more:
                break
            body += more
        return status, body

    def connect(self):
        connection = socket.create_connection(("127.0.0.1", self.port), timeout=10)
        self.addCleanup(connection.close)
        return connection

    def stop(self):
        self.process.terminate()
        self.process.communicate()
        self.assertEqual(self.process.returncode, 0)

    def fetch(self, path, method="GET", token="", form=None, body=None, files=None):
        headers = {"Api-Token": token}
        data = None if method == "GET" else urllib.parse.urlencode(form or {}).encode()
        if body is not None:
            data, headers["Content-Type"] = json.dumps(body).encode(), "application/json"
        if files is not None:
            fields = (form or {}).items() if isinstance(form or {}, dict) else form
            parts = [f'--b\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n{value}\r\n'.encode()
                     for name, value in fields]
            parts += [f'--b\r\nContent-Disposition: form-data; name="{name}"; filename="{name}.bin"\r\n\r\n'.encode()
                      + content + b"\r\n" for name, content in files.items()]
            data, headers["Content-Type"] = b"".join(parts) + b"--b--\r\n", "multipart/form-data; boundary=b"
        url = path if path.startswith("http") else self.address + path
        try:
            with OPENER.open(urllib.request.Request(url, data, headers, method=method), timeout=60) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def memory(self, field="VmRSS"):
        """The service's resident memory in MB, or its peak so far with VmHWM."""
        for line in Path(f"/proc/{self.process.pid}/status").read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
        raise LookupError(field)

    def ask(self, *arguments, **options):
        return json.loads(self.fetch(*arguments, **options)[1])

    def log_in(self, name, password=None):
        body = {"login": name, "password": digest(password or self.passwords[name])}
        return self.ask("/api/users/login", "POST", body=body)

    def token(self, name):
        return self.log_in(name)["profile"]["apiToken"]

    def save(self, token, name="Noble gases"):
        return self.ask("/api/files", "POST", token, {"moduleId": 7, "name": name, "file": "state"})["file"]

    def files(self, token, query=""):
        return self.ask("/api/files?moduleId=7" + query, token=token)["data"]

    def publish(self, path, content):
        file = self.data / "content" / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text(content)

    def test_one_user_cannot_reach_the_files_of_another(self):
        ada, bob = self.log_in("ada")["profile"], self.token("bob")
        file = self.save(ada["apiToken"])
        hash, change = file["file_hash"], {"name": "Mine", "file": "x"}

        self.assertEqual(self.files(bob)["files"], [])
        attempts = [
            self.ask(self.files(bob)["path"]["files_url"] + hash),
            self.ask(f"/api/files/{hash}", "POST", bob, change),
            self.ask(f"/api/files/{hash}/edit", "PUT", bob, change),
            self.ask("/api/files", "DELETE", bob, body={"files": [hash]}),
            self.ask(f"/api/v2/users/{ada['hash']}/permissions", token=bob),
            self.ask("/Files/save", "POST", form={"sessionId": bob, "id": file["id"], **change}),
            self.ask("/Files/saveDescription", "POST", form={"sessionId": bob, "id": file["id"]}),
            self.ask("/Files/delete", "POST", form={"sessionId": bob, "file_hash": json.dumps([hash])}),
        ]
        self.assertEqual([answer["code"] for answer in attempts], [404] * len(attempts))
        self.assertEqual(self.fetch(self.files(ada["apiToken"])["path"]["files_url"] + hash), (200, b"state"))

    def test_data_survives_a_restart_and_holds_no_secret(self):
        token = self.token("ada")
        self.save(token, "Übergang")
        self.save(token, "x' OR '1'='1")
        self.stop()
        self.start()

        found = self.files(token, "&searchValue=" + urllib.parse.quote("über"))["files"]
        self.assertEqual([file["name"] for file in found], ["Übergang"])
        store = self.data / "service.sqlite"
        self.assertEqual(store.stat().st_mode & 0o077, 0)
        for secret in (token, self.passwords["ada"], digest(self.passwords["ada"])):
            self.assertNotIn(secret.encode(), store.read_bytes())

    def test_passwords_stored_before_still_log_in_and_the_oldest_are_stored_anew(self):
        present = b"$argon2id$v=19$m=7168,t=5,p=1$"
        salt = b"0123456789abcdef"
        cases = [
            # An account from before: PBKDF2 over SHA-512 with the row's salt, stored anew at its first login.
            (hashlib.pbkdf2_hmac("sha512", digest(self.passwords["bob"]).encode(), salt, 210000, 64),
             self.passwords["bob"], False),
            # Argon2id at the present costs, made by an earlier build, which must keep logging in as it is.
            (present + b"5S2ymvRBfWRpMro0jcj9eA$nKzxrkYgcKj3pND2MvKBiv9yaMT5Tz/BW62ZV5rHIi8", "kept since before",
             True),
        ]
        for old, password, is_kept in cases:
            with self.subTest(old=old[:12]):
                with sqlite3.connect(self.data / "service.sqlite", timeout=10) as store:
                    store.execute("UPDATE users SET salt = ?, password = ? WHERE user_name = 'bob'", (salt, old))
                self.assertEqual(self.log_in("bob", "wrong")["code"], 401)
                self.assertIn("apiToken", self.log_in("bob", password)["profile"])
                with sqlite3.connect(self.data / "service.sqlite", timeout=10) as store:
                    stored = dict(store.execute("SELECT user_name, password FROM users"))
                self.assertEqual(stored["bob"] == old, is_kept)
                self.assertTrue(stored["bob"].startswith(present), stored["bob"][:32])
                self.assertTrue(stored["ada"].startswith(present), stored["ada"][:32])
                self.assertIn("apiToken", self.log_in("bob", password)["profile"])
                self.assertEqual(self.log_in("bob", "wrong")["code"], 401)

    def test_logging_out_ends_the_token_and_its_download_addresses(self):
        token = self.token("ada")
        address = self.files(token)["path"]["files_url"] + self.save(token)["file_hash"]
        self.assertNotIn(token, address)
        self.ask("/api/users/logout", "POST", token)
        self.assertEqual([self.fetch(address)[0], self.fetch("/api/files", token=token)[0]], [401, 401])

    def test_a_lost_password_is_replaced_from_the_command_line_and_its_sessions_end(self):
        ada, bob = self.token("ada"), self.token("bob")
        command = [SERVICE, "set-password", "--data", self.data]
        made = subprocess.run([*command, "ada"], capture_output=True, text=True, check=True)
        password = made.stdout.strip()

        self.assertEqual(self.log_in("ada")["code"], 401)
        self.assertIn("apiToken", self.log_in("ada", password)["profile"])
        self.assertEqual([self.fetch("/api/files", token=token)[0] for token in (ada, bob)], [401, 200])
        lost = subprocess.run([*command, "nobody"], capture_output=True, text=True)
        self.assertNotEqual(lost.returncode, 0)
        self.assertIn('"nobody"', lost.stderr)

    def test_bad_input_is_refused_and_changes_nothing(self):
        profile = self.log_in("ada")["profile"]
        token, user = profile["apiToken"], "/api/v2/users/" + profile["hash"]
        hash = self.save(token)["file_hash"]

        self.assertEqual(self.log_in("ada", "guess")["code"], 401)
        self.assertEqual(self.log_in("nobody", "guess")["code"], 401)
        self.assertEqual(self.ask("/api/users/login", "POST", body=[])["code"], 400)
        self.assertNotEqual(self.add_user("ADA").returncode, 0)
        self.assertEqual(self.ask("/api/files", "DELETE", token, body={"files": [hash, "none"]})["code"], 404)
        self.assertEqual(len(self.files(token)["files"]), 1)

        answer = self.ask(user, "POST", token, {"user_name": "bob", "email": "nope", "language_id": 1})
        self.assertEqual(set(answer["messages"]), {"user_name", "email", "first_name"})
        answer = self.ask(user + "/password", "PUT", token, {"old_password": "null", "new_password": "null"})
        self.assertEqual(set(answer["messages"]), {"old_password", "new_password"})

    def test_content_is_published_but_nothing_beside_it(self):
        for version in ("1.9", "1.10", "2.0"):
            self.publish(f"resources/heart/hd/{version}", version)
        latest = lambda major: self.ask(f"/resources/heart/hd{major}/latest")["data"]

        self.assertEqual((latest("")["major_version"], latest("")["minor_version"]), (2, 0))
        self.assertEqual(latest("/1")["minor_version"], 10)
        self.assertEqual(self.fetch("/resources/heart/hd/1/9"), (200, b"1.9"))
        self.assertEqual(self.ask("/resources/lung/hd/latest")["code"], 404)
        self.publish("help/index.html", "")
        self.assertEqual(self.fetch("/help/%2e%2e/%2e%2e/service.sqlite")[0], 404)

    def test_takes_are_listed_under_the_player_module_by_the_module_that_made_them(self):
        answer = self.log_in("ada")
        modules = answer["modules"]["modules"]
        # One module takes the lesson files' extension, and the program holds it itself.
        players = [module for module in modules if module["extension"] == "lpl"]
        self.assertEqual(len(players), 1, [module["name_identifier"] for module in modules])
        [player] = players
        self.assertEqual((player["class_name"], "hash" in player), ("praxel.PraxelModule", False))
        [lessons] = [module for module in modules if module["name_identifier"] == "praxel"]
        self.assertTrue(lessons["creates_animations"])

        # A take goes up under the player's file type, with the lesson module as its maker; a project under its own.
        token = answer["profile"]["apiToken"]
        for module, name in ((player["id"], "Orbit"), (lessons["id"], "Words")):
            self.ask("/api/files", "POST", token,
                     {"moduleId": module, "creatorId": lessons["id"], "name": name, "file": "state"})
        listed = lambda module: [file["name"] for file in self.ask(
            f"/api/files?moduleId={module}&creatorId={lessons['id']}", token=token)["data"]["files"]]
        self.assertEqual((listed(player["id"]), listed(lessons["id"])), (["Orbit"], ["Words"]))

    def test_published_code_needs_a_session_while_reports_need_none(self):
        record = {"name_identifier": "org.optics", "id": 9, "version": "1.0", "help_url": "{service}/help/optics.html"}
        self.publish("modules/optics.json", json.dumps(record))
        self.publish("modules/optics.lib", "code")
        self.publish("updates/descriptor.xml", "<update url='{service}/updates/setup.exe'/>")
        answer = self.log_in("ada")
        token = answer["profile"]["apiToken"]
        # The service offers the periodic table of its own as well.
        [module] = [module for module in answer["modules"]["modules"] if module["name_identifier"] == "org.optics"]
        form = {"login": "ada", "password": digest(self.passwords["ada"])}
        session = self.ask("/Users/login", "POST", form=form)["data"]["sessionId"]
        self.assertEqual(module["hash"], hashlib.sha256(b"code").hexdigest())
        self.assertEqual(module["help_url"], self.address + "/help/optics.html")
        [table] = [module for module in answer["modules"]["modules"] if module["id"] == 1]
        self.assertEqual(self.fetch(table["help_url"])[0], 200)
        # And the sample lesson module, which the program holds itself: no code, and its lessons as resources.
        [lessons] = [module for module in answer["modules"]["modules"] if module["name_identifier"] == "praxel"]
        self.assertEqual((lessons["class_name"], "hash" in lessons), ("praxel.PraxelModule", False))
        self.assertEqual(self.ask("/resources/praxel.appdata/none/latest")["data"]["major_version"], 1)
        self.assertEqual(self.ask("/resources/praxel.molecule/none/latest")["data"]["major_version"], 2)

        by_hash = "/api/modules/" + module["hash"]
        legacy = {"module": "org.optics", "sessionId": session}
        self.assertEqual(self.fetch(by_hash, token=token), (200, b"code"))
        self.assertEqual(self.fetch("/ModulesVersion/getFile", "POST", form=legacy), (200, b"code"))
        self.assertEqual(self.fetch(by_hash)[0], 401)
        self.assertEqual(self.ask("/ModulesVersion/getFile", "POST", form={"module": "org.optics"})["status"], 401)
        self.assertEqual(self.fetch("/api/modules/" + "0" * 64, token=token)[0], 404)

        descriptor = self.fetch("/platforms/updates")[1].decode()
        self.assertEqual(descriptor, f"<update url='{self.address}/updates/setup.exe'/>")
        self.assertTrue(self.fetch("/api/terms/download")[1].startswith(b"PK"))
        report = {"title": "Somewhere.method()", "screen": "Login", "message": "x" * 20000}
        self.assertEqual(self.ask("/log/error", "POST", body=report)["code"], 0)
        self.assertEqual(self.ask("/log/error", "POST", body=[])["code"], 400)
        self.assertEqual(self.ask("/piwik.php?action_name=Login&idsite=1")["code"], 0)
        self.stop()
        self.start()

        store = sqlite3.connect(self.data / "service.sqlite")
        self.addCleanup(store.close)
        self.assertEqual(
            store.execute("SELECT title, screen, length(message) FROM error_reports").fetchall(),
            [("Somewhere.method()", "Login", 16 * 1024)],
        )
        self.assertEqual(store.execute("SELECT query FROM analytics").fetchall(), [("action_name=Login&idsite=1",)])


    def test_a_multipart_upload_arrives_whole_in_either_dialect(self):
        token = self.token("ada")
        form = {"sessionId": self.ask("/Users/login", "POST", form={"login": "ada", "password": digest(
            self.passwords["ada"])})["data"]["sessionId"], "moduleId": 7, "extensionId": 7, "name": "Large"}
        contents = [os.urandom(3 * 1024 * 1024 + 17), os.urandom(100)]
        answers = [self.ask("/api/files", "POST", token, form, files={"file": contents[0], "thumb": b"t"}),
                   self.ask("/Files/save", "POST", form=form, files={"file": contents[1], "thumb": b"t"})]
        self.assertEqual([answer.get("code", answer.get("status")) for answer in answers], [0, 0])
        files = self.files(token)
        self.assertEqual(len(files["files"]), 2)
        fetched = [self.fetch(files["path"]["files_url"] + file["file_hash"])[1] for file in files["files"]]
        self.assertCountEqual(fetched, contents)
        thumb = self.fetch(files["path"]["files_thumbs_url"].replace("{hash}", files["files"][0]["file_hash"]))
        self.assertEqual(thumb, (200, b"t"))

    def test_a_replace_made_from_an_older_revision_is_refused_and_changes_nothing(self):
        token = self.token("ada")
        file = self.save(token)
        path, first = f"/api/files/{file['file_hash']}", file["revision"]
        content = lambda: self.fetch(self.files(token)["path"]["files_url"] + file["file_hash"])[1]

        # Two computers opened the first revision; the first to save replaces it.
        here = self.ask(path, "POST", token, {"name": "Here", "file": "from here", "revision": first})
        self.assertEqual(here["code"], 0)
        second = here["file"]["revision"]
        self.assertGreater(second, first)
        there = self.fetch(path, "POST", token, {"name": "There", "file": "from there", "revision": first},
                           files={"thumb": b"t"})
        self.assertEqual(there[0], 409)
        self.assertEqual(json.loads(there[1])["message"], "This project was changed elsewhere since it was opened.")
        self.assertEqual(content(), b"from here")
        self.assertEqual([(f["name"], f["revision"]) for f in self.files(token)["files"]], [("Here", second)])

        # An edit of the details is a change as well; a client that names no revision replaces whatever is there.
        # One that carries as long a description as an upload may, which a form takes in as many bytes again.
        long = "é" * (256 * 1024 // 3)
        edited = self.ask(f"{path}/edit", "PUT", token, {"name": "Renamed", "description": long})["file"]["revision"]
        self.assertEqual(self.files(token)["files"][0]["description"], long)
        self.assertEqual(self.fetch(path, "POST", token, {"name": "x", "file": "y", "revision": second})[0], 409)
        self.assertEqual(self.fetch(path, "POST", token, {"name": "x", "file": "y", "revision": "new"})[0], 422)
        self.assertEqual(self.ask(path, "POST", token, {"name": "Older client", "file": "z"})["file"]["revision"],
                         edited + 1)
        self.assertEqual(content(), b"z")

    def test_a_database_from_before_revisions_counts_each_file_as_its_first(self):
        token = self.token("ada")
        hash = self.save(token)["file_hash"]
        self.stop()
        with sqlite3.connect(self.data / "service.sqlite") as store:
            store.execute("ALTER TABLE files DROP COLUMN revision")
        store.close()
        self.start()
        self.assertEqual([f["revision"] for f in self.files(token)["files"]], [1])
        self.assertEqual(self.ask(f"/api/files/{hash}", "POST", token, {"name": "x", "file": "y", "revision": 1})
                         ["file"]["revision"], 2)

    def test_the_files_of_an_upload_cut_by_a_kill_are_removed_at_the_next_start(self):
        token = self.token("ada")
        uploads = self.data / "uploads"
        connection = self.connect()
        head = (f"POST /api/files HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\n"
                "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: 10000000\r\n\r\n")
        part = '--b\r\nContent-Disposition: form-data; name="file"; filename="f.bin"\r\n\r\n'
        connection.sendall(head.encode() + part.encode() + b"x" * 1000000)
        for _ in range(100):
            if any(uploads.iterdir()):
                break
            select.select([], [], [], 0.05)
        self.assertTrue(any(uploads.iterdir()), "the upload waits in the service's own folder")
        self.process.kill()
        self.process.communicate()
        self.start()
        self.assertEqual(list(uploads.iterdir()), [])
        self.assertEqual(self.files(token)["files"], [])

    def test_a_disk_without_room_for_an_upload_is_told_as_such_and_stores_nothing(self):
        token = self.token("ada")
        # A field longer than the service takes in one is told as what it is.
        status, body = self.fetch("/api/files", "POST", token, {"moduleId": 7, "name": "n" * (256 * 1024 + 1)},
                                  files={"file": b"x", "thumb": b"t"})
        self.assertEqual((status, json.loads(body)["messages"]), (400, {"name": "This text is too long."}))
        self.stop()

        def start_with_room(bytes):
            def little_room():
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (bytes, resource.RLIM_INFINITY))

            self.process = subprocess.Popen([SERVICE, "serve", "--data", self.data], stdout=subprocess.PIPE,
                                            text=True, preexec_fn=little_room)
            self.address = self.process.stdout.readline().strip()

        start_with_room(1024 * 1024)
        status, body = self.fetch("/api/files", "POST", token, {"moduleId": 7, "name": "Large"},
                                  files={"file": os.urandom(2 * 1024 * 1024), "thumb": b"t"})
        self.assertEqual((status, json.loads(body)["code"]), (507, 507))
        self.assertIn("no room", json.loads(body)["message"])
        self.assertEqual(self.files(token)["files"], [])
        self.assertEqual(list((self.data / "uploads").iterdir()), [])

        # A disk that took the bytes in but finds no room to keep them tells so only when they are synced.
        self.stop()
        self.start(LD_PRELOAD=str(SERVICE.parent.parent / "lib/librefuse_upload_sync.so"),
                   ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
        status, body = self.fetch("/api/files", "POST", token, {"moduleId": 7, "name": "Unsynced"},
                                  files={"file": b"x" * 1000, "thumb": b"t"})
        self.assertEqual((status, json.loads(body)["message"]), (507, self.message("no_room")))
        self.assertEqual(self.files(token)["files"], [])

        # Soon, the database's log cannot grow either, which the system tells as a refusal rather than a short write:
        # the logins that fail are told why.
        self.stop()
        start_with_room((self.data / "service.sqlite").stat().st_size + 8192)
        logins = [self.log_in("ada")["code"] for _ in range(30)]
        self.assertEqual(set(logins), {0, 507}, logins)

    def start_on_a_small_disk(self, megabytes):
        """Serves the data from a file system of its own, which lasts as long as the service; answers the folder as the
        test sees it."""
        self.stop()
        disk = self.data / "disk"
        disk.mkdir()
        script = 'mount -t tmpfs -o size="$1"m tmpfs "$2" && cp "$3"/service.sqlite "$2"/ && exec "$4" serve --data "$2"'
        self.process = subprocess.Popen(["unshare", "--mount", "sh", "-c", script, "sh", str(megabytes), disk,
                                         self.data, SERVICE], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            self.process.communicate()
            self.start()
            self.skipTest("mounting a file system of its own needs the rights of root")
        self.port = int(self.address.rsplit(":", 1)[1])
        return Path(f"/proc/{self.process.pid}/root") / disk.relative_to("/")

    @staticmethod
    def fill(folder, leaving):
        """Fills the disk of the folder until only that many bytes are free, or none at all."""
        with open(folder / "filler", "ab") as filler:
            free = os.statvfs(folder).f_bavail * os.statvfs(folder).f_frsize
            try:
                while free > leaving:
                    filler.write(b"\0" * min(free - leaving, 1024 * 1024))
                    filler.flush()
                    free = os.statvfs(folder).f_bavail * os.statvfs(folder).f_frsize
            except OSError:
                pass

    def test_a_nearly_full_disk_stores_each_upload_whole_or_refuses_it(self):
        token = self.token("ada")
        disk = self.start_on_a_small_disk(24)
        kept = os.urandom(200 * 1024)
        hash = self.ask("/api/files", "POST", token, {"moduleId": 7, "name": "Kept"},
                        files={"file": kept, "thumb": b"t"})["file"]["file_hash"]
        # The database keeps the room of a removed file, so that what takes room on the disk is the upload alone.
        gone = self.ask("/api/files", "POST", token, {"moduleId": 7, "name": "Gone"},
                        files={"file": os.urandom(6 * 1024 * 1024), "thumb": b"t"})["file"]["file_hash"]
        self.ask("/api/files", "DELETE", token, body={"files": [gone]})
        self.fill(disk, 1024 * 1024)

        # Uploads about as large as the room left: each is stored as it was sent, or refused and stores nothing.
        stored = {hash: kept}
        answers = []
        for extra in (-70000, -9000, 1000, 3000, 5000, 9000, 20000):
            content = os.urandom(1024 * 1024 + extra)
            for path in ("/api/files", f"/api/files/{hash}"):
                status, body = self.fetch(path, "POST", token, {"moduleId": 7, "name": f"Large {extra}"},
                                          files={"file": content, "thumb": b"t"})
                answers.append(status)
                if status == 200:
                    stored[json.loads(body)["file"]["file_hash"]] = content
                else:
                    self.assertEqual((status, json.loads(body)["message"]), (507, self.message("no_room")))
        self.assertEqual(sorted(set(answers)), [200, 507])
        files = self.files(token)
        self.assertCountEqual([file["file_hash"] for file in files["files"]], stored)
        for file_hash, content in stored.items():
            self.assertTrue(self.fetch(files["path"]["files_url"] + file_hash)[1] == content, file_hash)

        # With no room at all, whatever fails for want of it says so, however small.
        self.fill(disk, 0)
        for size in (10, 1024, 5 * 1024, 100 * 1024):
            status, body = self.fetch("/api/files", "POST", token, {"moduleId": 7, "name": "Small"},
                                      files={"file": os.urandom(size), "thumb": b"t"})
            self.assertEqual((status, json.loads(body)["code"]), (507, 507), size)
        for _ in range(3):
            self.assertIn(self.log_in("ada")["code"], (0, 507))
        self.assertEqual(len(self.files(token)["files"]), len(stored))
        self.assertEqual(list((disk / "uploads").iterdir()), [])

    def message(self, key, language="en"):
        return json.loads((SERVICE.parent.parent / "share/lumetras/service/messages.json").read_text())[key][language]

    def test_a_second_service_on_the_same_folder_is_refused_and_leaves_the_first_alone(self):
        token = self.token("ada")
        content = os.urandom(1000000)
        head = (f"POST /api/files HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\n"
                "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: {length}\r\n\r\n")
        part = (b'--b\r\nContent-Disposition: form-data; name="name"\r\n\r\nIn flight\r\n'
                b'--b\r\nContent-Disposition: form-data; name="moduleId"\r\n\r\n7\r\n'
                b'--b\r\nContent-Disposition: form-data; name="file"; filename="f.bin"\r\n\r\n' + content +
                b"\r\n--b--\r\n")
        upload = self.connect()
        upload.sendall(head.replace("{length}", str(len(part))).encode() + part[:600000])
        for _ in range(100):
            if any((self.data / "uploads").iterdir()):
                break
            select.select([], [], [], 0.05)

        second = subprocess.run([SERVICE, "serve", "--data", self.data], capture_output=True, text=True, timeout=30)
        self.assertNotEqual(second.returncode, 0)
        self.assertIn(f"Another service (process {self.process.pid}) already serves", second.stderr)
        self.assertEqual(second.stdout, "")
        upload.sendall(part[600000:])
        status, body = self.read_answer(upload)
        self.assertEqual(status, b"HTTP/1.1 200 OK", body)
        files = self.files(token)
        self.assertEqual(self.fetch(files["path"]["files_url"] + files["files"][0]["file_hash"])[1], content)

    def test_no_lock_left_behind_keeps_the_service_down(self):
        self.stop()
        lock = self.data / "service.lock"
        # What a power cut soon after a start leaves, anything else, the id of a process that lives, an empty folder.
        for left in (b"", b"\x00garbage", b"1\n", None):
            with self.subTest(left=left):
                if left is None:
                    lock.unlink()
                    lock.mkdir()
                else:
                    lock.write_bytes(left)
                self.start()
                self.assertEqual(self.ask("/ping.php")["code"], 0)
                self.stop()

        # A folder there that holds something is not the service's to delete: it refuses to start, and says where.
        lock.unlink()
        (lock / "notes.txt").parent.mkdir()
        (lock / "notes.txt").write_text("mine")
        refused = subprocess.run([SERVICE, "serve", "--data", self.data], capture_output=True, text=True, timeout=30)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn(f"Cannot lock {lock}", refused.stderr)
        self.assertEqual((lock / "notes.txt").read_text(), "mine")
        (lock / "notes.txt").unlink()
        lock.rmdir()

        # The first process of a namespace of its own, as in a container, killed and started again the same way.
        def serve_in_a_namespace():
            process = subprocess.Popen(["unshare", "--pid", "--fork", "--mount-proc", SERVICE, "serve", "--data",
                                        self.data], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            address = process.stdout.readline().strip()
            children = Path(f"/proc/{process.pid}/task/{process.pid}/children")
            return process, address, int(children.read_text().split()[0]) if address else 0

        process, address, service = serve_in_a_namespace()
        if not address:
            process.communicate()
            self.start()
            self.skipTest("a namespace of its own needs the rights of root")
        os.kill(service, signal.SIGKILL)
        process.communicate()
        process, address, service = serve_in_a_namespace()
        try:
            self.assertTrue(address.startswith("http://127.0.0.1:"), process.stderr.read() if not address else "")
            self.assertEqual(self.ask(address + "/ping.php")["code"], 0)
        finally:
            if service:
                os.kill(service, signal.SIGTERM)
            process.communicate()
        self.start()

    def test_refusals_speak_the_language_of_the_account(self):
        token = self.token("ada")
        hash = self.save(token)["file_hash"]
        with sqlite3.connect(self.data / "service.sqlite", timeout=10) as store:
            store.execute("UPDATE users SET language_id = 3 WHERE user_name = 'ada'")
        store.close()
        too_long = self.ask("/api/files", "POST", token, {"moduleId": 7, "name": "n" * (256 * 1024 + 1)})
        self.assertEqual((too_long["code"], too_long["message"], too_long["messages"]),
                         (400, self.message("too_long", "de"), {"name": self.message("too_long", "de")}))
        conflict = self.ask(f"/api/files/{hash}", "POST", token, {"name": "x", "file": "y", "revision": 7})
        self.assertEqual((conflict["code"], conflict["message"]), (409, self.message("changed_elsewhere", "de")))
        self.assertEqual(self.ask("/api/files/none/edit", "PUT", token, {"name": "x"})["message"],
                         self.message("not_found", "de"))
        # A session that has ended still tells whose it was; one never given, nobody's.
        with sqlite3.connect(self.data / "service.sqlite", timeout=10) as store:
            store.execute("UPDATE sessions SET last_used = unixepoch() - 40 * 86400")
        store.close()
        self.assertEqual(self.ask("/api/files?moduleId=7", token=token)["message"],
                         self.message("not_signed_in", "de"))
        self.assertEqual(self.ask("/api/files?moduleId=7", token="none")["message"], self.message("not_signed_in"))
        # Nor does a logout, or a new password, make a token nobody's.
        logged_out, replaced = self.token("ada"), self.token("ada")
        self.ask("/api/users/logout", "POST", logged_out)
        subprocess.run([SERVICE, "set-password", "--data", self.data, "ada"], capture_output=True, check=True)
        for ended in (logged_out, replaced):
            self.assertEqual(self.ask("/api/files?moduleId=7", token=ended)["message"],
                             self.message("not_signed_in", "de"))

    def test_an_edit_from_an_older_revision_is_refused_and_one_change_of_a_revision_wins(self):
        token = self.token("ada")
        file = self.save(token)
        path = f"/api/files/{file['file_hash']}"
        second = self.ask(path, "POST", token, {"name": "There", "file": "from there", "revision": 1})
        self.assertEqual(second["file"]["revision"], 2)
        stale = self.fetch(f"{path}/edit", "PUT", token, {"name": "Here", "description": "old", "revision": 1})
        self.assertEqual((stale[0], json.loads(stale[1])["message"]), (409, self.message("changed_elsewhere")))
        self.assertEqual(self.fetch(f"{path}/edit", "PUT", token, {"name": "x", "revision": "one"})[0], 422)
        self.assertEqual([(f["name"], f["revision"]) for f in self.files(token)["files"]], [("There", 2)])

        # Replaces and edits of one revision at once: one of them is stored, whichever, and the rest are refused.
        for revision in (2, 3, 4):
            changes = [(path, "POST", {"name": f"Replace {n}", "file": f"content {n}", "revision": revision})
                       for n in range(8)]
            changes += [(f"{path}/edit", "PUT", {"name": f"Edit {n}", "revision": revision}) for n in range(8)]
            with ThreadPoolExecutor(len(changes)) as pool:
                answers = list(pool.map(lambda change: self.fetch(change[0], change[1], token, change[2]), changes))
            statuses = [status for status, _ in answers]
            self.assertEqual(sorted(statuses), [200] + [409] * 15, revision)
            [(winner, _)] = [(change, body) for change, (status, body) in zip(changes, answers) if status == 200]
            [stored] = self.files(token)["files"]
            self.assertEqual((stored["name"], stored["revision"]), (winner[2]["name"], revision + 1))

    def test_a_form_is_held_to_its_bound_as_a_whole_in_either_encoding_before_and_after_the_token(self):
        token = self.token("ada")
        hash = self.save(token)["file_hash"]
        forms = {"empty fields past their count": [("a", "")] * 65,
                 "long fields, each within its bound, past the form's": [(f"f{n}", "w" * 200 * 1024) for n in range(6)]}
        routes = [("/api/users/login", "POST", ""), ("/api/files", "POST", ""), ("/api/files", "POST", token),
                  (f"/api/files/{hash}/edit", "PUT", token), ("/Users/login", "POST", "")]
        for path, method, by in routes:
            for kind, form in forms.items():
                for files in (None, {}):
                    with self.subTest(path=path, token=bool(by), form=kind, multipart=files is not None):
                        status, body = self.fetch(path, method, by, form, files=files)
                        answer = json.loads(body)
                        # Longer than a login, from nobody known, it is refused from its head.
                        refused = 401 if not by and path.startswith("/api") and kind.startswith("long") else 400
                        self.assertEqual((status, answer.get("status", answer["code"])),
                                         (200 if path == "/Users/login" else refused, refused))
        self.assertEqual(self.files(token)["files"][0]["name"], "Noble gases")

        # Past the count, the rest of a long body of empty fields costs nothing.
        body = b"a&" * (8 * 1024 * 1024)
        upload = self.connect()
        before = self.memory()
        upload.sendall(f"PUT /api/files/{hash}/edit HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\nContent-Length: "
                       f"{len(body)}\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n".encode() + body)
        self.assertEqual(self.read_answer(upload)[0], b"HTTP/1.1 400 Bad Request")
        self.assertLess(self.memory("VmHWM") - before, 64)

    def test_every_field_is_held_to_its_bound_in_either_encoding_on_every_route(self):
        token = self.token("ada")
        hash = self.save(token)["file_hash"]
        routes = [("/api/files", "POST"), ("/api/images", "POST"), (f"/api/files/{hash}", "POST"),
                  (f"/api/files/{hash}/edit", "PUT"), ("/Files/saveDescription", "POST")]
        longest = "é" * (256 * 1024 // 2)
        for path, method in routes:
            for field in ("description", "name"):
                form = {"moduleId": 7, "sessionId": token, "name": "n", field: longest + "x", "file": "x"}
                for files in (None, {"image": b"x"}):
                    with self.subTest(path=path, field=field, multipart=files is not None):
                        status, body = self.fetch(path, method, token, form, files=files)
                        self.assertEqual(status, 200 if path.startswith("/Files") else 400)
                        self.assertEqual(json.loads(body).get("messages"), {field: self.message("too_long")})
        edited = self.ask(f"/api/files/{hash}/edit", "PUT", token, {"name": "n", "description": longest})
        self.assertEqual(edited["file"]["description"], longest)

        # A field past its bound is refused long before the body has arrived, and a body that is no form, past the same
        # bound, as well; the rest of the body, which the client goes on sending, is taken and dropped, so that the
        # client gets to read the answer.
        length = 16 * 1024 * 1024
        for type, start, status in (("application/x-www-form-urlencoded", b"name=x&description=", 400),
                                    ("application/json", b'{"files": ["', 413)):
            upload = self.connect()
            began = time.monotonic()
            upload.sendall(f"PUT /api/files/{hash}/edit HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\n"
                           f"Content-Type: {type}\r\nContent-Length: {length}\r\n\r\n".encode()
                           + start + b"a" * (length - len(start)))
            self.assertEqual(self.read_answer(upload)[0].split(b" ")[1], str(status).encode(), type)
            self.assertLess(time.monotonic() - began, 4, type)
        self.assertEqual(self.files(token)["files"][0]["description"], longest)

    def test_a_list_is_read_a_page_at_a_time_by_a_key_that_saves_do_not_move(self):
        token = self.token("ada")
        hashes = [self.save(token, f"Project {n}")["file_hash"] for n in range(25)]
        names = lambda query: [file["name"] for file in self.files(token, query)["files"]]
        newest = [f"Project {n}" for n in reversed(range(25))]
        # Pages of an odd size are pages of the usual one.
        for size in ("0", "-3", "many", "99999999999", ""):
            self.assertEqual(names(f"&numPageItems={size}"), newest[:20], size)
        self.assertEqual(names("&numPageItems=4&page=2"), newest[8:12])
        self.assertEqual(names("&numPageItems=4&page=2&orderMethod=ASC"), list(reversed(newest))[8:12])

        # Saves between the pages, of entries before and after the one that a page ended on, move nothing.
        for order in ("DESC", "ASC"):
            listed, after = [], 0
            while page := self.files(token, f"&numPageItems=6&orderMethod={order}&after={after}")["files"]:
                listed += [file["file_hash"] for file in page]
                after = page[-1]["id"]
                for hash in (hashes[3], hashes[20]):
                    self.ask(f"/api/files/{hash}/edit", "PUT", token, {"name": "Saved again"})
            self.assertEqual(listed, hashes[::-1] if order == "DESC" else hashes)

        self.assertEqual(names("&numPageItems=50&searchValue=SAVED"), ["Saved again"] * 2)

    def test_bodies_without_a_length_or_that_come_slowly_hold_up_nobody(self):
        token = self.token("ada")
        for head in (f"POST /api/users/login HTTP/1.1\r\nHost: x\r\n\r\n",
                     f"PUT /api/files/x/edit HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\n\r\n"):
            upload = self.connect()
            upload.sendall(head.encode() + b"x" * 100000)
            self.assertEqual(self.read_answer(upload)[0], b"HTTP/1.1 411 Length Required")

        # More bodies under way than the service has workers, each coming a byte at a time: from nobody known, also
        # from clients that ask to be told to go on first, and large ones of one account. Meanwhile everyone else is
        # answered at once: pings, lists and the saves of another account.
        bob = self.token("bob")
        small = ("POST /api/users/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                 "Content-Length: 200000\r\n{}\r\n{{")
        large = (f"POST /api/files HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\nContent-Length: 67000000\r\n"
                 "Content-Type: multipart/form-data; boundary=b\r\n\r\n--b\r\n")
        heads = {"nobody's": small.format(""), "nobody's, asking to go on": small.format("Expect: 100-continue\r\n"),
                 "large, of one account": large}
        for kind, head in heads.items():
            with self.subTest(kind):
                slow = [self.connect() for _ in range(300)]
                for connection in slow:
                    connection.sendall(head.encode())
                for round in range(3):
                    for connection in slow:
                        with contextlib.suppress(OSError):
                            connection.sendall(b" ")
                    began = time.monotonic()
                    self.assertEqual(self.ask("/ping.php")["code"], 0)
                    self.assertEqual(self.files(token)["files"], [])
                    self.assertEqual(self.save(bob, f"Meanwhile {round}")["name"], f"Meanwhile {round}")
                    self.assertLess(time.monotonic() - began, 4)
                for connection in slow:
                    connection.close()

    def test_a_body_that_comes_too_slowly_is_cut_and_told_as_such(self):
        token = self.token("ada")
        with sqlite3.connect(self.data / "service.sqlite", timeout=10) as store:
            store.execute("UPDATE users SET language_id = 3 WHERE user_name = 'ada'")
        store.close()
        body = b"moduleId=7&name=Slow&file=" + b"x" * 20000
        upload = self.connect()
        upload.settimeout(30)
        upload.sendall(f"POST /api/files HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\nContent-Length: {len(body)}\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\n\r\n".encode() + body[:10000])
        status, answer = self.read_answer(upload)
        self.assertEqual((status.split(b" ")[1], json.loads(answer)["message"]), (b"408", self.message("too_slow", "de")))
        self.assertEqual(self.files(token)["files"], [])

    def test_a_large_download_arrives_whole_as_it_was_when_asked_for(self):
        token = self.token("ada")
        old, new = os.urandom(24 * 1024 * 1024 + 3), os.urandom(1000)
        self.assertEqual(self.ask("/api/files", "POST", token, {"moduleId": 7, "name": "Large"},
                                  files={"file": old, "thumb": b""})["code"], 0)
        # The log is copied into the database while the service runs, not only when it stops.
        self.assertGreater((self.data / "service.sqlite").stat().st_size, len(old))
        files = self.files(token)
        prefix, file_hash = files["path"]["files_url"], files["files"][0]["file_hash"]
        address = (prefix + file_hash).split(str(self.port), 1)[1]

        # A download under way keeps what it began with, while the file is replaced and then removed.
        reading = self.connect()
        reading.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 * 1024)
        reading.sendall(f"GET {address} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
        received = reading.recv(256 * 1024)
        self.assertEqual(self.ask(f"/api/files/{file_hash}", "POST", token, {"name": "Small"},
                                  files={"file": new, "thumb": b"t"})["code"], 0)
        self.assertEqual(self.fetch(prefix + file_hash), (200, new))
        self.assertEqual(self.ask("/api/files", "DELETE", token, body={"files": [file_hash]})["code"], 0)
        while more := reading.recv(1024 * 1024):
            received += more
        head, body = received.split(b"\r\n\r\n", 1)
        self.assertTrue(head.startswith(b"HTTP/1.1 200"), head)
        self.assertEqual(len(body), len(old))
        self.assertTrue(body == old)

        # Gone now, as is anything never stored; an empty picture is sent as such, also to legacy clients.
        self.assertEqual(self.fetch(prefix + file_hash)[0], 404)
        saved = self.save(token)
        key = prefix.split("key=", 1)[1].split("&", 1)[0]
        legacy = self.fetch("/download/thumb", "POST", form={"key": key, "hash": saved["file_hash"]})
        self.assertEqual(legacy, (200, b""))
        self.assertEqual(self.fetch(prefix + "nothing")[0], 404)
        self.assertEqual(self.fetch(prefix.replace(key, "0" * len(key)) + saved["file_hash"])[0], 401)

    def test_sessions_end_after_a_time_of_disuse_and_are_swept(self):
        kept, ended = self.token("ada"), self.token("ada")
        store = sqlite3.connect(self.data / "service.sqlite", timeout=10)
        self.addCleanup(store.close)
        tokens = {token: hashlib.sha256(token.encode()).digest() for token in (kept, ended)}
        with store:
            for token, days in ((kept, 29), (ended, 31)):
                store.execute("UPDATE sessions SET last_used = unixepoch() - ? WHERE token_digest = ?",
                              [days * 86400, tokens[token]])

        self.assertEqual([self.fetch("/api/files", token=token)[0] for token in (kept, ended)], [200, 401])
        # Using a session renews it; the next login sweeps the ended one away.
        self.token("bob")
        ages = store.execute("SELECT token_digest, unixepoch() - last_used FROM sessions").fetchall()
        self.assertNotIn(tokens[ended], [digest for digest, _ in ages])
        self.assertLess(dict(ages)[tokens[kept]], 3600)

    def test_only_a_missing_database_means_a_new_service(self):
        self.stop()
        store = self.data / "service.sqlite"
        for content in (b"", b"not a database at all" * 100):
            store.write_bytes(content)
            for wal in store.parent.glob("service.sqlite-*"):
                wal.unlink()
            for command in (["serve"], ["add-user", "eve"]):
                run = subprocess.run([SERVICE, *command, "--data", self.data], capture_output=True, text=True,
                                     timeout=30)
                self.assertNotEqual(run.returncode, 0, command)
                self.assertIn("service.sqlite" if not content else "not a database", run.stderr)
            self.assertEqual(store.read_bytes(), content)
        store.unlink()

        # Programs that find it missing together make one new service between them.
        runs = [subprocess.Popen([SERVICE, "add-user", "--data", self.data, name], stdout=subprocess.DEVNULL)
                for name in ("ada", "bob", "cy", "dee", "eve", "fay")]
        self.assertEqual([run.wait(timeout=60) for run in runs], [0] * len(runs))
        with sqlite3.connect(store) as created:
            self.assertEqual(created.execute("SELECT count(*) FROM users").fetchone(), (len(runs),))
        self.start()

    def test_a_port_must_be_a_number_within_range(self):
        for port in ("99999", "65536", "-1", "abc", "80x", ""):
            run = subprocess.run([SERVICE, "serve", "--data", self.data, "--port", port], capture_output=True,
                                 text=True, timeout=30)
            self.assertNotEqual(run.returncode, 0, port)
            self.assertIn("0 to 65535", run.stderr, port)
            self.assertEqual(run.stdout, "", port)

        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        self.stop()
        self.process = subprocess.Popen([SERVICE, "serve", "--data", self.data, "--port", str(port)],
                                        stdout=subprocess.PIPE, text=True)
        self.assertEqual(self.process.stdout.readline().strip(), f"http://127.0.0.1:{port}")

    def test_slow_and_idle_clients_hold_up_nobody(self):
        # Heads that never end, and connections that never speak, all at once.
        for _ in range(40):
            self.connect().sendall(b"GET /ping.php HTTP/1.1\r\nHost: x\r\nX-Slow: ")
            self.connect()
        self.assertEqual(self.ask("/ping.php")["code"], 0)

        # A large body from nobody known is refused from its head, before it is sent.
        upload = self.connect()
        upload.sendall(b"POST /api/files HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                       b"Content-Length: 66060288\r\nExpect: 100-continue\r\n\r\n")
        self.assertEqual(self.read_answer(upload)[0], b"HTTP/1.1 401 Unauthorized")
        for length, status in ((10**12, 413), (300_000, 401)):
            head = f"POST /api/files HTTP/1.1\r\nHost: x\r\nApi-Token: none\r\nContent-Length: {length}\r\n\r\n"
            answer = self.connect()
            answer.sendall(head.encode())
            self.assertTrue(self.read_answer(answer)[0].startswith(f"HTTP/1.1 {status}".encode()), length)

    def test_logins_that_wait_to_hash_hold_up_no_other_request(self):
        token = self.token("ada")
        body = json.dumps({"login": "ada", "password": digest(self.passwords["ada"])}).encode()
        head = f"POST /api/users/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" \
               f"Content-Length: {len(body)}\r\n\r\n".encode()
        # Several times as many as may run at once, so that most of them wait for a turn to hash; were those turns at
        # the processors held meanwhile, a sixth of them at most would still wait once the list was answered.
        logins = [self.connect() for _ in range(min(12 * os.cpu_count(), 200))]
        for login in logins:
            login.sendall(head + body)
        select.select(logins, [], [], 30)
        self.assertEqual(self.files(token)["files"], [])
        waiting = len(logins) - len(select.select(logins, [], [], 0)[0])
        self.assertGreater(waiting, len(logins) // 3)
        # The last of them waits for every hash before it, which on a busy machine takes far longer than one answer.
        for login in logins:
            login.settimeout(300)
        self.assertEqual({self.read_answer(login)[0] for login in logins}, {b"HTTP/1.1 200 OK"})

    def test_few_bodies_of_senders_not_yet_known_are_read_at_once(self):
        # Legacy clients name their session in the body, so a large one is read before it can be refused.
        head = (b"POST /Files/save HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                b"Content-Length: 1000000\r\nExpect: 100-continue\r\n\r\n")
        answers = []
        for _ in range(3):
            upload = self.connect()
            upload.sendall(head)
            answers.append(self.read_answer(upload))
        self.assertEqual([line for line, _ in answers], [b"HTTP/1.1 100 Continue"] * 2 + [b"HTTP/1.1 200 OK"])
        self.assertEqual(json.loads(answers[2][1])["status"], 503)

    def test_reports_are_limited_by_client(self):
        token = self.token("ada")
        codes = [self.ask("/log/error", "POST", token, body={"message": "x"})["code"] for _ in range(30)]
        self.assertEqual(codes, [0] * 20 + [429] * 10)
        self.assertEqual(self.ask("/log/error", "POST", self.token("bob"), body={"message": "x"})["code"], 0)
        self.assertEqual(self.ask("/log/error", "POST", body={"message": "x"})["code"], 0)
        store = sqlite3.connect(self.data / "service.sqlite", timeout=10)
        self.addCleanup(store.close)
        self.assertEqual(store.execute("SELECT count(*) FROM error_reports").fetchone(), (22,))


if __name__ == "__main__":
    unittest.main()
