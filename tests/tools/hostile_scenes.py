"""Scene files of the largest structures a file can hold in few bytes, for the dump tests and for measuring by hand.

    python3 tests/tools/hostile_scenes.py FOLDER    writes each of them there, named after it
"""
import lzma
import struct
import sys
from pathlib import Path


def block(block_id, block_type, data, namespace=0, flags=0):
    return struct.pack("<IBBBI", block_id, namespace, block_type, flags, len(data)) + data


def scene_file(*blocks, compression=0):
    body = b"".join(blocks)
    if compression == 2:
        body = lzma.compress(body, format=lzma.FORMAT_ALONE)
    return b"AWD" + struct.pack("<BBHBI", 2, 1, 0, compression, len(body)) + body


def container(name, parent=0):
    identity = struct.pack("<12f", 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7)
    return struct.pack("<I", parent) + identity + struct.pack("<H", len(name)) + name + struct.pack("<II", 0, 0)


def containers(count, nested):
    """Containers 1 to count, each under the one before when nested, else all at the top, as LZMA."""
    return scene_file(*(block(i, 22, container(b"n%d" % i, i - 1 if nested else 0)) for i in range(1, count + 1)),
                      compression=2)


def zeros(size):
    """A body that is an LZMA stream of size zero bytes: block after empty block."""
    packer = lzma.LZMACompressor(format=lzma.FORMAT_ALONE)
    piece = bytes(min(size, 1 << 20))
    body = b"".join(packer.compress(piece) for _ in range(size // len(piece))) + packer.flush()
    return b"AWD" + struct.pack("<BBHBI", 2, 1, 0, 2, len(body)) + body


SCENES = {
    "nested-20000": lambda: containers(20000, True),
    "nested-16000": lambda: containers(16000, True),
    "flat-8000": lambda: containers(8000, False),
    "zeros-2g": lambda: zeros(2 << 30),
}

if __name__ == "__main__":
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SCENES.items():
        (folder / f"{name}.awd").write_bytes(make())
