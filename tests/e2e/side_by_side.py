"""Runs the walks side by side, each in a process of its own, as many at once as the cores that this process may
use allow. Each walk already has a screen, a home folder and a service of its own (see desktop.Walk), and takes
whatever port it listens on from those that are free, so two at once share none of them.

    python3 -B tests/e2e/side_by_side.py [--times N] [MODULE[.CLASS] ...]

With no module named it runs every *_walk.py, each test class as a walk of its own. Each walk's output is printed
whole once it has ended, so that two never mix, and the last line counts the tests of all of them.
LUMETRAS_WALKS_AT_ONCE sets how many run at once. --times runs each walk that many times, side by side with itself,
which is how a walk that fails now and then under load is caught; with LUMETRAS_SHOTS set, each run then keeps its
pictures in a folder of its own there.
"""

import argparse
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
# A walk keeps two cores busy or more: the program, the software renderer's threads and the web engine's processes.
# At two cores a walk, the player walk's waits ran out now and then.
CORES_PER_WALK = 3
# The longest walks start first, so that the last to end is a short one.
LONGEST_FIRST = ["slides_walk", "lesson_walk", "player_walk", "kill_walk", "screen_reader_walk", "recording_kill_walk"]


def at_once():
    chosen = os.environ.get("LUMETRAS_WALKS_AT_ONCE")
    return max(1, int(chosen) if chosen else len(os.sched_getaffinity(0)) // CORES_PER_WALK)


def tests_in(suite):
    for test in suite:
        yield from tests_in(test) if isinstance(test, unittest.TestSuite) else [test]


def walks(named):
    """The walks' test classes, each of which runs as a walk of its own: most walks repeat theirs in each language."""
    modules = named or sorted(path.stem for path in HERE.glob("*_walk.py"))
    ranked = {name: place for place, name in enumerate(LONGEST_FIRST)}
    sys.path.insert(0, str(HERE))
    found = []
    for module in sorted(modules, key=lambda name: ranked.get(name, len(ranked))):
        for test in tests_in(unittest.defaultTestLoader.loadTestsFromName(module)):
            name = f"{type(test).__module__}.{type(test).__name__}"
            if name not in found:
                found.append(name)
    return found


def run(walk, shots=None):
    started = time.monotonic()
    environment = dict(os.environ)
    if shots:
        shots.mkdir(parents=True, exist_ok=True)
        environment["LUMETRAS_SHOTS"] = str(shots)
    finished = subprocess.run(
        [sys.executable, "-B", "-m", "unittest", "--verbose", walk],
        cwd=HERE, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
    )
    output = finished.stdout + (f"\nIts pictures are in {shots}" if shots else "")
    return walk, finished.returncode, output, time.monotonic() - started


def count(output, code):
    """Passed, failed and skipped, from unittest's last lines. A walk that ended without them counts as one failure."""
    ran = re.search(r"^Ran (\d+) tests? in ", output, re.MULTILINE)
    if not ran:
        return 0, 1, 0
    outcome = dict.fromkeys(("failures", "errors", "skipped", "unexpected successes"), 0)
    if summary := re.search(r"^(?:OK|FAILED)(?: \((.*)\))?$", output, re.MULTILINE):
        for part in filter(None, (summary[1] or "").split(", ")):
            name, number = part.split("=")
            outcome[name] = int(number)
    failed = outcome["failures"] + outcome["errors"] + outcome["unexpected successes"]
    if code != 0 and failed == 0:
        failed = 1
    skipped = outcome["skipped"]
    return int(ran[1]) - failed - skipped, failed, skipped


def main(named, times=1):
    chosen = [walk for walk in walks(named) for _ in range(times)]
    workers = min(at_once(), len(chosen))
    print(f"{len(chosen)} walks, {workers} at once", flush=True)
    started, totals, failed_walks = time.monotonic(), [0, 0, 0], []
    shots = os.environ.get("LUMETRAS_SHOTS")
    # Runs of the same walk would write over each other's pictures.
    folder = lambda walk, number: pathlib.Path(shots, f"{walk}.{number}") if shots and times > 1 else None
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        runs = [pool.submit(run, walk, folder(walk, number % times)) for number, walk in enumerate(chosen)]
        for future in concurrent.futures.as_completed(runs):
            walk, code, output, seconds = future.result()
            numbers = count(output, code)
            totals = [total + number for total, number in zip(totals, numbers)]
            if numbers[1]:
                failed_walks.append(walk)
            verdict = "failed" if numbers[1] else "passed"
            print(f"\n### {walk}: {verdict} in {seconds:.0f} s\n{output.rstrip()}", flush=True)
    failures = f"; failed: {', '.join(failed_walks)}" if failed_walks else ""
    print(f"\nAll walks in {time.monotonic() - started:.0f} s{failures}")
    passed, failed, skipped = totals
    print(f"walks: {passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else ""), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Runs the walks side by side.")
    parser.add_argument("--times", type=int, default=1, help="how many times to run each walk")
    parser.add_argument("walks", nargs="*", metavar="MODULE[.CLASS]")
    arguments = parser.parse_args()
    sys.exit(main(arguments.walks, max(1, arguments.times)))
