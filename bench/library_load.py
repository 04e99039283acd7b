"""What loading one of the program's libraries costs on top of its dependencies: each of 30 fresh processes loads the
dependencies first, then the library with every symbol bound at once, and times the latter.

    python3 bench/library_load.py build/release/lib/lumetras/liblumetras_html_panel.so"""

import ctypes
import os
import pathlib
import statistics
import subprocess
import sys
import time


def dependencies(path):
    listed = subprocess.run(["ldd", str(path)], capture_output=True, text=True, check=True).stdout
    return [line.split("=>")[1].split("(")[0].strip() for line in listed.splitlines()
            if "=>" in line and "not found" not in line]


def load_once(library):
    for dependency in dependencies(library):
        ctypes.CDLL(dependency, mode=os.RTLD_NOW | os.RTLD_GLOBAL)
    began = time.perf_counter()
    ctypes.CDLL(str(library), mode=os.RTLD_NOW | os.RTLD_GLOBAL)
    return (time.perf_counter() - began) * 1000


def main():
    library = pathlib.Path(sys.argv[1]).resolve()
    if len(sys.argv) > 2:
        print(load_once(library))
        return
    times = [float(subprocess.run([sys.executable, __file__, library, "once"], capture_output=True, text=True,
                                  check=True).stdout) for _ in range(30)]
    print(f"{library.name} after its dependencies: median {statistics.median(times):.2f} ms, "
          f"max {max(times):.2f} ms over {len(times)} processes")


if __name__ == "__main__":
    main()
