"""Fails the build when a library includes a header of one above it, or reaches below the platform layer.

usage: check_layers.py SOURCE_ROOT LAYER...   (lowest layer first)
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^#include ["<](.+)[">]', re.MULTILINE)
PLATFORM_ONLY = re.compile(r"Q(Object|Timer|Application|\w*Widget|OpenGL\w*|Network\w*|Process)$|GL/")


def violations(root, layers):
    for rank, layer in enumerate(layers):
        above = tuple(f"{name}/" for name in layers[rank + 1 :])
        for source in sorted((root / layer).rglob("*.[hc]*")):
            for header in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if header.startswith(above) or header.startswith("../"):
                    yield f"{source}: error: {layer} may not use {header}, which lies above it"
                elif not layer.startswith("platform/") and PLATFORM_ONLY.match(header):
                    yield f"{source}: error: {header} belongs inside platform/"


if __name__ == "__main__":
    sys.exit("\n".join(violations(Path(sys.argv[1]), sys.argv[2:])) or None)
