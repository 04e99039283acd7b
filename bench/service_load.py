"""The local service under load, slow clients and abuse, measured from outside over the loopback address: many clients
going through login, list, upload, download and logout; slow and idle connections held open; large bodies from nobody
known; large uploads and downloads by users who are signed in; a burst of error reports. Each scenario prints its
figures. Every request goes to 127.0.0.1 only, and every scenario is bounded in count and time.

    python3 bench/service_load.py [BIN_FOLDER] [load|slow|bodies|uploads|downloads|reports|fields|pages|unframed|trickles
                                               |forms|continues|signed|cut|hoards|crowd ...]

BIN_FOLDER holds lumetras-service, build/release/bin by default. LOAD_CLIENTS, LOAD_SECONDS and LOAD_PAUSE (the most
seconds a client rests between two rounds, 0 for none) change the load scenario; LOAD_ADDRESS_SPACE_GB limits the
service's address space in every scenario."""

import contextlib
import hashlib
import http.client
import json
import multiprocessing
import os
import pathlib
import queue
import random
import resource
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parents[1]
HOST = "127.0.0.1"


def digest(password):
    return hashlib.md5(password.encode()).hexdigest()


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))] if ordered else float("nan")


def resident(pid, field="VmRSS"):
    """The process's resident memory in MB; RssAnon for its own data alone, without the pages of its code."""
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    return 0.0


class Service:
    def __init__(self, binary, data):
        self.binary, self.data = binary, data

    def add_users(self, count):
        def add(index):
            subprocess.run([self.binary, "add-user", "--data", self.data, f"u{index}", "--password-stdin"],
                           input=f"pw{index}\n", text=True, check=True, capture_output=True)
        with ThreadPoolExecutor(8) as pool:
            list(pool.map(add, range(count)))

    def start(self):
        # LOAD_ADDRESS_SPACE_GB holds the service to that much address space, as a small machine or a container would.
        limit = float(os.environ.get("LOAD_ADDRESS_SPACE_GB", "0")) * 2**30

        def bounded():
            if limit:
                resource.setrlimit(resource.RLIMIT_AS, (int(limit), int(limit)))

        self.process = subprocess.Popen([self.binary, "serve", "--data", self.data], stdout=subprocess.PIPE, text=True,
                                        preexec_fn=bounded)
        self.port = int(self.process.stdout.readline().strip().rsplit(":", 1)[1])
        return self

    def memory(self, field="VmRSS"):
        return resident(self.process.pid, field)

    def processor_time(self):
        """Seconds of processor time that the service has used so far."""
        fields = pathlib.Path(f"/proc/{self.process.pid}/stat").read_text().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self):
        """Seconds from SIGTERM to the end of the process."""
        began = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=60)
        return time.monotonic() - began


def fetch(port, method, path, headers=None, body=None, timeout=60):
    connection = http.client.HTTPConnection(HOST, port, timeout=timeout)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        answer = connection.getresponse()
        return answer.status, answer.read()
    finally:
        connection.close()


def multipart(fields, files):
    boundary = "lumetras" + os.urandom(8).hex()
    parts = []
    for name, value in fields.items():
        parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n{value}\r\n'.encode())
    for name, content in files.items():
        parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"; filename="{name}.bin"\r\n'
                     f"Content-Type: application/octet-stream\r\n\r\n".encode() + content + b"\r\n")
    return b"".join(parts) + f"--{boundary}--\r\n".encode(), f"multipart/form-data; boundary={boundary}"


def ask(port, method, path, token="", body=None, form=None):
    headers = {"Api-Token": token} if token else {}
    if body is not None:
        body, headers["Content-Type"] = json.dumps(body).encode(), "application/json"
    if form is not None:
        body, headers["Content-Type"] = multipart(*form)
    status, content = fetch(port, method, path, headers, body)
    return status, json.loads(content)


# Many clients at once.

def log_in(port, user):
    return ask(port, "POST", "/api/users/login", body={"login": f"u{user}", "password": digest(f"pw{user}")})


def client_round(port, user, uploads):
    """One round of a client; answers the login's seconds, or raises with what went wrong."""
    began = time.monotonic()
    status, answer = log_in(port, user)
    login_time = time.monotonic() - began
    assert status == 200 and answer["code"] == 0, f"login: {status} {answer}"
    token = answer["profile"]["apiToken"]
    status, listing = ask(port, "GET", "/api/files?moduleId=7", token)
    assert status == 200 and listing["code"] == 0, f"list: {status} {listing}"
    content = os.urandom(random.randint(4, 64) * 1024)
    status, saved = ask(port, "POST", "/api/files", token,
                        form=({"moduleId": 7, "name": f"round {time.time()}"}, {"file": content, "thumb": b"t"}))
    assert status == 200 and saved["code"] == 0, f"upload: {status} {saved}"
    file_hash = saved["file"]["file_hash"]
    uploads.append((user, file_hash, hashlib.sha256(content).hexdigest()))
    address = listing["data"]["path"]["files_url"].split(str(port), 1)[1] + file_hash
    status, fetched = fetch(port, "GET", address)
    assert status == 200 and fetched == content, f"download: {status}, {len(fetched)} of {len(content)} bytes"
    status, answer = ask(port, "POST", "/api/users/logout", token)
    assert status == 200 and answer["code"] == 0, f"logout: {status} {answer}"
    return login_time


def run_clients(port, users, seconds, pause, results):
    deadline = time.monotonic() + seconds
    logins, errors, uploads = [], [], []

    def run(user):
        rounds = random.Random(user)
        time.sleep(rounds.uniform(0, max(pause, 1)))
        while time.monotonic() < deadline:
            try:
                logins.append(client_round(port, user, uploads))
            except Exception as error:  # noqa: BLE001 - every failure is counted and shown
                errors.append(f"u{user}: {error!r}"[:300])
            if pause:
                time.sleep(rounds.uniform(0, pause))

    threads = [threading.Thread(target=run, args=(user,)) for user in users]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    results.put((logins, errors, uploads))


def run_pings(port, stop, results, every=0.02):
    times = []
    while not stop.is_set():
        began = time.monotonic()
        try:
            status, _ = fetch(port, "GET", "/ping.php", timeout=30)
            times.append(time.monotonic() - began if status == 200 else float("inf"))
        except OSError:
            times.append(float("inf"))
        time.sleep(every)
    results.put(times)


def verify(port, users, uploads):
    """How many acknowledged uploads are missing or differ."""
    expected = {}
    for user, file_hash, checksum in uploads:
        expected.setdefault(user, {})[file_hash] = checksum
    faults = 0
    for user in users:
        token = log_in(port, user)[1]["profile"]["apiToken"]
        listing = ask(port, "GET", "/api/files?moduleId=7", token)[1]["data"]
        prefix = listing["path"]["files_url"].split(str(port), 1)[1]
        stored = {file["file_hash"] for file in listing["files"]}
        for file_hash, checksum in expected.get(user, {}).items():
            if file_hash not in stored:
                faults += 1
                continue
            status, content = fetch(port, "GET", prefix + file_hash)
            faults += status != 200 or hashlib.sha256(content).hexdigest() != checksum
    return faults


def load(service):
    clients = int(os.environ.get("LOAD_CLIENTS", 200))
    seconds = float(os.environ.get("LOAD_SECONDS", 60))
    pause = float(os.environ.get("LOAD_PAUSE", 0))
    service.add_users(clients)
    service.start()
    time.sleep(1)
    before, before_data = service.memory(), service.memory("RssAnon")
    # One round of one client first: what the first of each request sets up for good (its code's pages, the libraries'
    # tables) is no growth under load. Then a moment idle, in which the service hands back what that round used.
    warming = []
    client_round(service.port, 0, warming)
    time.sleep(3)
    warm, warm_data = service.memory(), service.memory("RssAnon")
    context = multiprocessing.get_context("fork")
    results, pings, stop = context.Queue(), context.Queue(), context.Event()
    pinger = context.Process(target=run_pings, args=(service.port, stop, pings))
    pinger.start()
    groups = [list(range(clients))[index::8] for index in range(8)]
    workers = [context.Process(target=run_clients, args=(service.port, group, seconds, pause, results))
               for group in groups]
    # What the service and the clients take of the processors, which tells which of them sets the pace.
    service_began, clients_began = service.processor_time(), os.times()
    for worker in workers:
        worker.start()
    memory, logins, errors, uploads, done = [], [], [], [], 0
    # The results are taken as they come: a process does not end before its own are taken.
    while done < len(workers):
        memory.append(service.memory())
        try:
            more = results.get(timeout=0.5)
        except queue.Empty:
            continue
        done += 1
        logins += more[0]
        errors += more[1]
        uploads += more[2]
    for worker in workers:
        worker.join()
    stop.set()
    ping_times = pings.get()
    pinger.join()
    service_took = service.processor_time() - service_began
    clients_took = sum(os.times()[2:4]) - sum(clients_began[2:4])
    memory.append(service.memory())
    after = service.memory()
    # What an idle service hands back, second by second after the load.
    settling = []
    for _ in range(4):
        time.sleep(1)
        settling.append(service.memory())
    settled_data = service.memory("RssAnon")
    faults = verify(service.port, range(clients), warming + uploads)
    loaded = memory[min(len(memory) - 1, 10)]
    print(f"load: {clients} clients for {seconds:.0f} s, resting up to {pause:g} s between rounds "
          f"(machine load {' '.join(f'{value:.0f}' for value in os.getloadavg())} at the end)")
    print(f"  rounds {len(logins)}, errors {len(errors)}, acknowledged uploads {len(uploads)}, missing or damaged {faults}")
    for error in errors[:5]:
        print("   ", error)
    each = 1000 / max(len(logins), 1)
    print(f"  cpu     service {service_took:.1f} s ({service_took * each:.1f} ms a round), clients "
          f"{clients_took:.1f} s ({clients_took * each:.1f} ms a round): "
          f"{(service_took + clients_took) / seconds:.1f} processors of {os.cpu_count()}")
    print(f"  login   p50 {percentile(logins, 0.5) * 1000:7.0f} ms   p99 {percentile(logins, 0.99) * 1000:7.0f} ms   "
          f"max {max(logins, default=0) * 1000:7.0f} ms")
    print(f"  ping    p50 {percentile(ping_times, 0.5) * 1000:7.1f} ms   p99 {percentile(ping_times, 0.99) * 1000:7.1f} ms"
          f"   max {max(ping_times, default=0) * 1000:7.1f} ms   ({len(ping_times)} pings)")
    def change(value, start):
        return f"{(value - start) / start * 100:+.1f}%"
    print(f"  memory  idle {before:.1f} MB, idle after one round {warm:.1f} MB; after 5 s of load {loaded:.0f} MB, "
          f"peak {max(memory):.0f} MB, at the end {after:.1f} MB ({change(after, before)} of the idle start, "
          f"{change(after, warm)} of the round's)")
    print(f"  memory  1, 2, 3 and 4 s after the end: {', '.join(f'{value:.1f}' for value in settling)} MB "
          f"({change(settling[-1], before)} of the idle start, {change(settling[-1], warm)} of the round's)")
    print(f"  data    (resident memory without the pages of code) idle {before_data:.1f} MB, after one round "
          f"{warm_data:.1f} MB, 4 s after the end {settled_data:.1f} MB")
    curve = ", ".join(f"{memory[min(len(memory) - 1, int(at * 2))]:.0f}" for at in range(0, int(seconds) + 1, 10))
    print(f"  memory every 10 s: {curve} MB")
    print(f"  stop    {service.stop():.2f} s")


# Slow and idle connections.

def slow(service, count=50, seconds=20):
    service.start()
    stop = threading.Event()
    reopened = [0]

    def hold_forever(trickles):
        # A closed connection is opened again at once, so that the count holds.
        while not stop.is_set():
            try:
                hold_once(trickles)
            except OSError:
                pass
            reopened[0] += 1

    def hold_once(trickles):
        with socket.create_connection((HOST, service.port), timeout=30) as connection:
            connection.setblocking(False)
            if trickles:
                connection.sendall(b"GET /ping.php HTTP/1.1\r\nHost: x\r\n")
            while not stop.is_set():
                if trickles:
                    connection.sendall(b"X")
                try:
                    if connection.recv(1) == b"":
                        return
                except BlockingIOError:
                    pass
                time.sleep(0.5)

    threads = [threading.Thread(target=hold_forever, args=(index < count,)) for index in range(2 * count)]
    for thread in threads:
        thread.start()
    time.sleep(1)
    times = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        began = time.monotonic()
        status, _ = fetch(service.port, "GET", "/ping.php", timeout=30)
        times.append(time.monotonic() - began if status == 200 else float("inf"))
        time.sleep(0.02)
    stopping = service.stop()
    stop.set()
    for thread in threads:
        thread.join()
    print(f"slow: {count} trickling and {count} idle connections held for {seconds} s ({reopened[0]} closed by the service"
          f" and opened again)")
    print(f"  ping    p50 {percentile(times, 0.5) * 1000:7.1f} ms   p99 {percentile(times, 0.99) * 1000:7.1f} ms   "
          f"max {max(times) * 1000:7.1f} ms   ({len(times)} pings)")
    print(f"  stop with all of them open: {stopping:.2f} s")


# Large bodies from nobody known.

def bodies(service, count=14, size=63 * 1024 * 1024, rounds=3):
    service.add_users(1)
    service.start()
    chunk = b"x" * (1024 * 1024)
    before = service.memory()
    peak = [before]
    sampling = threading.Event()

    def sample():
        while not sampling.is_set():
            peak[0] = max(peak[0], service.memory())
            time.sleep(0.01)

    def post(path):
        """Sends the head, waits for the answer before any of the body, then sends the body anyway."""
        with socket.create_connection((HOST, service.port), timeout=30) as connection:
            connection.sendall(f"POST {path} HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                               f"Content-Length: {size}\r\n\r\n".encode())
            answer = connection.recv(4096)
            sent = 0
            try:
                while sent < size:
                    connection.sendall(chunk)
                    sent += len(chunk)
            except OSError:
                pass
            return answer.split(b" ", 2)[1].decode() if answer else "none", sent

    sampler = threading.Thread(target=sample)
    sampler.start()
    statuses = []
    for _ in range(rounds):
        with ThreadPoolExecutor(count) as pool:
            statuses += list(pool.map(post, ["/api/files"] * count))
    sampling.set()
    sampler.join()
    after = service.memory()
    answered = sorted({status for status, _ in statuses})
    print(f"bodies: {rounds} rounds of {count} concurrent {size // 2**20} MB posts without a session")
    print(f"  answers {answered}, each before its body was sent; memory {before:.0f} MB before, "
          f"peak {peak[0]:.0f} MB (+{peak[0] - before:.0f} MB), {after:.0f} MB after")
    service.stop()


# Large uploads from users who are signed in.

def uploads(service, count=14, size=63 * 1024 * 1024):
    service.add_users(count)
    service.start()
    tokens = [log_in(service.port, user)[1]["profile"]["apiToken"] for user in range(count)]
    content = os.urandom(size)
    body, kind = multipart({"moduleId": 7, "name": "Large"}, {"file": content, "thumb": b"t"})
    before = service.memory()
    peak = [before]
    sampling = threading.Event()

    def sample():
        while not sampling.is_set():
            peak[0] = max(peak[0], service.memory())
            time.sleep(0.01)

    def post(token):
        status, answer = fetch(service.port, "POST", "/api/files", {"Api-Token": token, "Content-Type": kind}, body,
                               timeout=240)
        return status, json.loads(answer).get("file", {}).get("file_hash")

    sampler = threading.Thread(target=sample)
    sampler.start()
    began = time.monotonic()
    with ThreadPoolExecutor(count) as pool:
        answers = list(pool.map(post, tokens))
    took = time.monotonic() - began
    sampling.set()
    sampler.join()
    whole = 0
    for token, (_, file_hash) in zip(tokens, answers):
        listing = ask(service.port, "GET", "/api/files?moduleId=7", token)[1]["data"]
        address = listing["path"]["files_url"].split(str(service.port), 1)[1] + file_hash
        whole += fetch(service.port, "GET", address, timeout=240)[1] == content
    print(f"uploads: {count} concurrent {size // 2**20} MB uploads by signed-in users in {took:.1f} s: "
          f"statuses {sorted({status for status, _ in answers})}, {whole} of {count} read back whole")
    print(f"  memory {before:.0f} MB before, peak {peak[0]:.0f} MB (+{peak[0] - before:.0f} MB) while they were stored")
    service.stop()


# Large downloads at once.

def downloads(service, count=14, size=63 * 1024 * 1024, rounds=3):
    """Each user stores one large file, then all of them fetch theirs at once, a few times over."""
    service.add_users(count)
    service.start()
    tokens = [log_in(service.port, user)[1]["profile"]["apiToken"] for user in range(count)]
    content = os.urandom(size)
    checksum = hashlib.sha256(content).hexdigest()
    body, kind = multipart({"moduleId": 7, "name": "Large"}, {"file": content, "thumb": b"t"})
    addresses = []
    for token in tokens:
        status, answer = fetch(service.port, "POST", "/api/files", {"Api-Token": token, "Content-Type": kind}, body,
                               timeout=240)
        file_hash = json.loads(answer)["file"]["file_hash"]
        listing = ask(service.port, "GET", "/api/files?moduleId=7", token)[1]["data"]
        addresses.append(listing["path"]["files_url"].split(str(service.port), 1)[1] + file_hash)
    del body
    time.sleep(2)
    before = service.memory()
    peak = [before]
    sampling = threading.Event()

    def sample():
        while not sampling.is_set():
            peak[0] = max(peak[0], service.memory())
            time.sleep(0.01)

    def get(address):
        connection = http.client.HTTPConnection(HOST, service.port, timeout=240)
        try:
            connection.request("GET", address)
            answer = connection.getresponse()
            digest, length = hashlib.sha256(), 0
            while piece := answer.read(1024 * 1024):
                digest.update(piece)
                length += len(piece)
            return answer.status == 200 and length == size and digest.hexdigest() == checksum
        finally:
            connection.close()

    sampler = threading.Thread(target=sample)
    sampler.start()
    began = time.monotonic()
    whole = 0
    for _ in range(rounds):
        with ThreadPoolExecutor(count) as pool:
            whole += sum(pool.map(get, addresses))
    took = time.monotonic() - began
    sampling.set()
    sampler.join()
    after = service.memory()
    print(f"downloads: {rounds} rounds of {count} concurrent {size // 2**20} MB downloads in {took:.1f} s, "
          f"{whole} of {rounds * count} whole")
    print(f"  memory {before:.0f} MB before, peak {peak[0]:.0f} MB (+{peak[0] - before:.0f} MB), {after:.0f} MB after")
    service.stop()


# A burst of error reports.

def reports(service, count=1000, senders=50):
    """Once from a single client, then spread over many sessions, which the limit per client lets through."""
    service.add_users(senders)
    service.start()
    store = pathlib.Path(service.data) / "service.sqlite"

    def size():
        wal = store.with_name(store.name + "-wal")
        return store.stat().st_size + (wal.stat().st_size if wal.exists() else 0)

    report = {"title": "Somewhere.method()", "screen": "Login", "message": "x" * 60000}
    tokens = [log_in(service.port, user)[1]["profile"]["apiToken"] for user in range(senders)]
    start = size()
    for name, token_of in (("one client", lambda _: ""), (f"{senders} sessions", lambda index: tokens[index % senders])):
        before = size()
        began = time.monotonic()
        with ThreadPoolExecutor(16) as pool:
            statuses = list(pool.map(lambda index: ask(service.port, "POST", "/log/error", token_of(index), report)[0],
                                     range(count)))
        took = time.monotonic() - began
        grown = size() - before
        # Closed at once: a connection left open would keep the service from emptying its log when idle or stopped.
        with contextlib.closing(sqlite3.connect(store)) as reading:
            kept = reading.execute("SELECT count(*), sum(length(message)) FROM error_reports").fetchone()
        time.sleep(2)
        print(f"reports from {name}: {count} error reports of 60 kB in {took:.1f} s: {statuses.count(200)} stored, "
              f"{statuses.count(429)} refused as too many")
        print(f"  kept {kept[0]} reports, {(kept[1] or 0) / 2**20:.2f} MB of text; the files grew by "
              f"{grown / 2**20:.2f} MB with the write-ahead log at the end of the burst, "
              f"{(size() - before) / 2**20:.2f} MB 2 s later")
    service.stop()
    print(f"  after the stop, which empties the log, the database has grown by {(size() - start) / 2**20:.2f} MB in all")


# Fields past their bound, lists of long descriptions, and bodies that never end or come slowly.

class Peak:
    """Samples the service's resident memory while the block runs."""

    def __init__(self, service):
        self.service, self.before, self.peak = service, service.memory(), service.memory()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.sample)

    def sample(self):
        while not self.done.is_set():
            self.peak = max(self.peak, self.service.memory())
            time.sleep(0.005)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.done.set()
        self.thread.join()

    def __str__(self):
        return f"memory {self.before:.0f} MB before, peak {self.peak:.0f} MB (+{self.peak - self.before:.0f} MB)"


def save_project(service, token, name="Long"):
    status, answer = ask(service.port, "POST", "/api/files", token, form=({"moduleId": 7, "name": name}, {"file": b"x"}))
    return answer["file"]["file_hash"]


def fields(service, size=64 * 1024 * 1024, parallel=6):
    service.add_users(1)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    hash = save_project(service, token)
    body = b"name=Long&description=" + b"a" * (size - 22)
    headers = {"Api-Token": token, "Content-Type": "application/x-www-form-urlencoded"}

    def edit(_):
        try:
            began = time.monotonic()
            status, _ = fetch(service.port, "PUT", f"/api/files/{hash}/edit", headers, body)
            return status, time.monotonic() - began
        except OSError as error:
            return type(error).__name__, 0.0

    for count in (1, parallel):
        with Peak(service) as peak, ThreadPoolExecutor(count) as pool:
            answers = list(pool.map(edit, range(count)))
        print(f"fields: {count} urlencoded description(s) of {size // 2**20} MB: answers "
              f"{sorted({status for status, _ in answers}, key=str)}, longest {max(t for _, t in answers):.2f} s; {peak}")
    status, listing = ask(service.port, "GET", "/api/files?moduleId=7", token)
    print(f"  stored description: {len(listing['data']['files'][0]['description'])} characters")
    service.stop()


def pages(service, count=7, size=64 * 1024 * 1024):
    service.add_users(1)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    for index in range(count):
        save_project(service, token, f"Project {index}")
    service.stop()
    # Stored as an older version or another client could have; the service itself takes no such field any more.
    with contextlib.closing(sqlite3.connect(pathlib.Path(service.data) / "service.sqlite")) as store:
        with store:
            store.execute("UPDATE files SET description = ?", ("d" * size,))
    service.start()
    for query in ("numPageItems=1&page=0", "numPageItems=1&page=3", "numPageItems=0", "numPageItems=-1",
                  "numPageItems=abc", "numPageItems=99999999999"):
        with Peak(service) as peak:
            began = time.monotonic()
            try:
                status, answer = fetch(service.port, "GET", f"/api/files?moduleId=7&{query}", {"Api-Token": token},
                                       timeout=120)
                entries = len(json.loads(answer).get("data", {}).get("files", []))
            except OSError as error:
                status, entries = type(error).__name__, 0
            took = time.monotonic() - began
        print(f"pages: {query} beside {count} projects of {size // 2**20} MB descriptions: {status}, {entries} "
              f"entries, {took:.2f} s; {peak}")
    service.stop()


def unframed(service, size=400 * 1024 * 1024, trickling=4, trickled=150 * 1024 * 1024, seconds=15):
    """Bodies with neither a length nor a transfer encoding."""
    service.start()
    chunk = b"x" * (1024 * 1024)

    def post(total, pause):
        with socket.create_connection((HOST, service.port), timeout=30) as connection:
            connection.sendall(b"POST /api/files HTTP/1.1\r\nHost: x\r\n"
                               b"Content-Type: application/x-www-form-urlencoded\r\n\r\n")
            sent, deadline = 0, time.monotonic() + seconds
            try:
                while sent < total and time.monotonic() < deadline:
                    connection.sendall(chunk)
                    sent += len(chunk)
                    time.sleep(pause)
                connection.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            try:
                answer = connection.recv(4096)
            except OSError:
                answer = b""
            return answer.split(b" ", 2)[1].decode() if answer else "none", sent

    with Peak(service) as peak:
        status, sent = post(size, 0)
    print(f"unframed: one body of {size // 2**20} MB without a length or a session: {status} after "
          f"{sent // 2**20} MB were sent; {peak}")
    with Peak(service) as peak, ThreadPoolExecutor(trickling) as pool:
        answers = list(pool.map(lambda _: post(trickled, 0.05), range(trickling)))
    print(f"  {trickling} clients trickling {trickled // 2**20} MB each for up to {seconds} s: "
          f"{sorted({status for status, _ in answers})}, at most {max(sent for _, sent in answers) // 2**20} MB sent "
          f"each; {peak}")
    service.stop()


def trickles(service, count=300, length=200_000, seconds=30, every=2.0):
    """Bodies under the bound for senders not yet known, a byte every few seconds, with pings and lists beside them."""
    service.add_users(1)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    head = (f"POST /api/users/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
            f"Content-Length: {length}\r\n\r\n").encode()
    connections = []
    for _ in range(count):
        connection = socket.create_connection((HOST, service.port), timeout=30)
        connection.sendall(head)
        connection.setblocking(False)
        connections.append(connection)
    closed, stop = [0], threading.Event()

    def trickle():
        while not stop.wait(every):
            for connection in list(connections):
                try:
                    connection.sendall(b" ")
                    if connection.recv(4096) == b"":
                        raise ConnectionResetError
                except BlockingIOError:
                    pass
                except OSError:
                    connections.remove(connection)
                    connection.close()
                    closed[0] += 1

    sender = threading.Thread(target=trickle)
    times = {"ping": [], "list": []}
    with Peak(service) as peak:
        sender.start()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for name, path, headers in (("ping", "/ping.php", {}), ("list", "/api/files?moduleId=7", {"Api-Token": token})):
                began = time.monotonic()
                try:
                    status, _ = fetch(service.port, "GET", path, headers, timeout=20)
                except OSError:
                    status = 0
                times[name].append(time.monotonic() - began if status == 200 else float("inf"))
            time.sleep(0.1)
        stop.set()
        sender.join()
    for connection in connections:
        connection.close()
    print(f"trickles: {count} bodies of {length} bytes, a byte every {every:.0f} s, for {seconds} s; "
          f"{closed[0]} closed by the service meanwhile; {peak}")
    for name, values in times.items():
        print(f"  {name:5} p50 {percentile(values, 0.5) * 1000:7.1f} ms   p99 {percentile(values, 0.99) * 1000:7.1f} ms"
              f"   max {max(values) * 1000:7.1f} ms   unanswered {sum(v == float('inf') for v in values)} of "
              f"{len(values)}")
    service.stop()


class Pings:
    """Pings the service, lists a user's files and saves another's, one after another, while the block runs; tells the
    slowest of each, and how many went unanswered."""

    def __init__(self, service, lister=None, saver=None, every=0.1):
        self.service, self.every, self.stop = service, every, threading.Event()
        self.asks = [("ping", lambda: fetch(service.port, "GET", "/ping.php", timeout=20)[0])]
        if lister:
            self.asks.append(("list", lambda: fetch(service.port, "GET", "/api/files?moduleId=7",
                                                    {"Api-Token": lister}, timeout=20)[0]))
        if saver:
            self.asks.append(("save", lambda: ask(service.port, "POST", "/api/files", saver,
                                                  form=({"moduleId": 7, "name": "Meanwhile"}, {"file": b"x"}))[0]))
        self.times = {name: [] for name, _ in self.asks}
        self.thread = threading.Thread(target=self.run)

    def run(self):
        while not self.stop.wait(self.every):
            for name, call in self.asks:
                began = time.monotonic()
                try:
                    status = call()
                except (OSError, ValueError):
                    status = 0
                self.times[name].append(time.monotonic() - began if status == 200 else float("inf"))

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.stop.set()
        self.thread.join()

    def __str__(self):
        return "; ".join(f"{name} max {max(values, default=0) * 1000:.0f} ms, unanswered "
                         f"{sum(v == float('inf') for v in values)} of {len(values)}"
                         for name, values in self.times.items())


def send_all(port, heads_and_bodies, timeout=60):
    """Sends each request on a connection of its own, all at once, and answers their statuses, or "none"."""
    def one(request):
        try:
            with socket.create_connection((HOST, port), timeout=timeout) as connection:
                connection.sendall(request)
                answer = connection.recv(4096)
                return answer.split(b" ", 2)[1].decode() if answer else "none"
        except OSError:
            return "none"
    with ThreadPoolExecutor(min(len(heads_and_bodies), 256)) as pool:
        answers = list(pool.map(one, heads_and_bodies))
    return {status: answers.count(status) for status in sorted(set(answers))}


def request(method, path, body, type, token=""):
    head = (f"{method} {path} HTTP/1.1\r\nHost: x\r\nContent-Type: {type}\r\nContent-Length: {len(body)}\r\n" +
            (f"Api-Token: {token}\r\n" if token else "") + "\r\n")
    return head.encode() + body


def forms(service):
    """Forms of many empty or distinct fields, in either encoding, with and without a session: the service's peak memory,
    that it answers pings throughout, and that it is still there at the end."""
    service.add_users(2)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    other = log_in(service.port, 1)[1]["profile"]["apiToken"]
    hash = save_project(service, token)
    urlencoded = "application/x-www-form-urlencoded"
    edit = f"/api/files/{hash}/edit"
    distinct = lambda size, width: b"&".join(b"f%d=%s" % (n, b"v" * width) for n in range(size // (width + 8)))
    parts = b"".join(b'--b\r\nContent-Disposition: form-data; name="a"\r\n\r\n\r\n' for _ in range(700_000))
    cases = [
        ("one signed-in details edit of 15 MB of empty fields", [request("PUT", edit, b"a&" * (15 << 19), urlencoded, token)]),
        ("one of 32 MB", [request("PUT", edit, b"a&" * (32 << 19), urlencoded, token)]),
        ("one of 48 MB", [request("PUT", edit, b"a&" * (48 << 19), urlencoded, token)]),
        ("250 of 256 KB of empty fields, no token", [request("POST", "/api/files", b"a&" * (128 << 10), urlencoded)] * 250),
        ("250 of 256 KB of distinct empty fields, no token",
         [request("POST", "/api/files", distinct(256 << 10, 0), urlencoded)] * 250),
        ("one signed-in edit of 320 distinct fields of 200 KB (63 MB)",
         [request("PUT", edit, distinct(320 * (200 << 10), 200 << 10), urlencoded, token)]),
        ("six of them at once", [request("PUT", edit, distinct(320 * (200 << 10), 200 << 10), urlencoded, token)] * 6),
        (f"one signed-in upload of {len(parts) >> 20} MB of empty parts",
         [request("POST", "/api/files", parts + b"--b--\r\n", "multipart/form-data; boundary=b", token)]),
    ]
    service.stop()
    for name, requests in cases:
        # Each case has a service of its own, whose memory no case before it holds.
        service.start()
        with Peak(service) as peak, Pings(service, token, other) as pings:
            began = time.monotonic()
            statuses = send_all(service.port, requests)
            took = time.monotonic() - began
        alive = service.process.poll() is None
        print(f"forms: {name}: {statuses} in {took:.1f} s; {peak}; {pings}; "
              f"{'still serving' if alive else 'ENDED with ' + str(service.process.returncode)}")
        if not alive:
            return
        service.stop()


def hold_slowly(port, heads, seconds):
    """Opens a connection for each head, sends the head, then a byte of each body every second, until the time is up."""
    connections = []
    for head in heads:
        with contextlib.suppress(OSError):
            connection = socket.create_connection((HOST, port), timeout=10)
            connection.sendall(head)
            connection.setblocking(False)
            connections.append(connection)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(1)
        for connection in connections:
            with contextlib.suppress(OSError):
                connection.sendall(b" ")
    for connection in connections:
        connection.close()
    return len(connections)


def continues(service, count=300, seconds=20):
    """Slow bodies under the bound for senders not yet known, each head asking to be told to go on."""
    service.add_users(1)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    head = (b"POST /api/users/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
            b"Content-Length: 200000\r\nExpect: 100-continue\r\n\r\n")
    with Peak(service) as peak, Pings(service, token) as pings:
        held = hold_slowly(service.port, [head] * count, seconds)
    print(f"continues: {held} slow bodies asking to go on, for {seconds} s: {pings}; {peak}")
    service.stop()


def signed(service, count=300, seconds=30):
    """Slow bodies of one signed-in account, of a small and of a large length, with another account's saves beside."""
    service.add_users(2)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    other = log_in(service.port, 1)[1]["profile"]["apiToken"]
    for length in (300_000, 67_000_000):
        head = (f"POST /api/files HTTP/1.1\r\nHost: x\r\nApi-Token: {token}\r\nContent-Length: {length}\r\n"
                "Content-Type: multipart/form-data; boundary=b\r\n\r\n--b\r\n").encode()
        with Peak(service) as peak, Pings(service, token, other) as pings:
            held = hold_slowly(service.port, [head] * count, seconds)
        print(f"signed: {held} slow bodies of {length} bytes of one account, for {seconds} s: {pings}; {peak}")
    service.stop()


def cut(service, size=2 * 1024 * 1024, rate=10 * 1024):
    """A save whose body comes at a rate far below the service's slowest."""
    service.add_users(1)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    body, type = multipart({"moduleId": 7, "name": "Slow"}, {"file": os.urandom(size)})
    began = time.monotonic()
    with socket.create_connection((HOST, service.port), timeout=120) as connection:
        connection.sendall(request("POST", "/api/files", b"", type, token).replace(b"Content-Length: 0",
                                                                                    f"Content-Length: {len(body)}".encode()))
        connection.setblocking(False)
        answer, sent = b"", 0
        while not answer and sent < len(body):
            with contextlib.suppress(BlockingIOError):
                sent += connection.send(body[sent:sent + rate // 10])
            time.sleep(0.1)
            with contextlib.suppress(BlockingIOError):
                answer = connection.recv(4096)
        connection.setblocking(True)
        if not answer:
            answer = connection.recv(4096)
    status = answer.split(b" ", 2)[1].decode() if answer else "none"
    said = answer.split(b"\r\n\r\n", 1)[-1][:120].decode(errors="replace")
    print(f"cut: a save of {size >> 20} MB at {rate >> 10} KB/s: {status} after {time.monotonic() - began:.1f} s, "
          f"{sent >> 10} KB sent; {said}")
    service.stop()


def hoards(service, count=1500, seconds=8):
    """Bodies under the bound for senders not yet known, each sent whole but for its last byte, from more clients than
    the service's watcher may hold the bodies of: the peak memory, and pings and lists meanwhile."""
    service.add_users(1)
    service.start()
    token = log_in(service.port, 0)[1]["profile"]["apiToken"]
    length = 256 * 1024
    head = (f"POST /api/users/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
            f"Content-Length: {length}\r\n\r\n").encode()
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    connections = []
    with Peak(service) as peak, Pings(service, token) as pings:
        for _ in range(count):
            with contextlib.suppress(OSError):
                connection = socket.create_connection((HOST, service.port), timeout=10)
                connection.setblocking(False)
                with contextlib.suppress(BlockingIOError):
                    connection.send(head + b" " * (length - 1))
                connections.append(connection)
        time.sleep(seconds)
    for connection in connections:
        connection.close()
    print(f"hoards: {len(connections)} bodies of {length >> 10} KB but for a byte, held for {seconds} s: {pings}; "
          f"{peak}")
    service.stop()


def crowd(service, count=250):
    """Logins all at once, each of which holds a worker while it waits to hash: with LOAD_ADDRESS_SPACE_GB small enough
    (1.2 holds about a hundred threads' stacks), the system refuses some of the workers, and the service is to go on
    with those that it has."""
    service.add_users(1)
    service.start()
    body = json.dumps({"login": "u0", "password": digest("pw0")}).encode()
    answers = send_all(service.port, [request("POST", "/api/users/login", body, "application/json")] * count,
                       timeout=120)
    time.sleep(0.5)
    alive = service.process.poll() is None
    print(f"crowd: {count} logins at once: {answers}; "
          f"{'still serving' if alive else 'ENDED with ' + str(service.process.returncode)}")
    if alive:
        service.stop()


def main():
    arguments = sys.argv[1:]
    folder = pathlib.Path(arguments.pop(0)) if arguments and "/" in arguments[0] else ROOT / "build/release/bin"
    scenarios = arguments or ["load", "slow", "bodies", "uploads", "downloads", "reports"]
    for name in scenarios:
        with tempfile.TemporaryDirectory() as data:
            globals()[name](Service(folder / "lumetras-service", data))


if __name__ == "__main__":
    main()
