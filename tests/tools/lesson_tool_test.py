"""lesson-tool dump on scene files made by hand."""
import os
import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

TOOL = Path(os.environ.get("LUMETRAS_BUILD_DIR", Path(__file__).resolve().parents[2] / "build" / "check")) / "bin" / "lesson-tool"


def block(block_id, block_type, data, namespace=0):
    return struct.pack("<IBBBI", block_id, namespace, block_type, 0, len(data)) + data


def scene_file(*blocks):
    body = b"".join(blocks)
    return b"AWD" + struct.pack("<BBHBI", 2, 1, 0, 0, len(body)) + body


def container(name, parent=0):
    identity = struct.pack("<12f", 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7)
    return struct.pack("<I", parent) + identity + struct.pack("<H", len(name)) + name + struct.pack("<II", 0, 0)


def dump(content):
    with tempfile.NamedTemporaryFile(suffix=".awd", delete=False) as file:
        file.write(content)
    try:
        return subprocess.run([TOOL, "dump", file.name], capture_output=True, text=True, timeout=60)
    finally:
        os.unlink(file.name)


class Dump(unittest.TestCase):
    def test_a_sound_file_shows_its_header_blocks_and_tree(self):
        result = dump(scene_file(block(1, 22, container(b"room")), block(2, 22, container(b"desk", parent=1))))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("header: AWD 2.1, flags 0x0000 (), compression none", result.stdout)
        self.assertIn("block 2: type 22 (container), namespace 0, flags 0x00", result.stdout)
        self.assertIn('Node "desk" at (5, 6, 7)', result.stdout)
        self.assertIn('tree:\n  Node "room" at (5, 6, 7)\n    Node "desk"', result.stdout)

    def test_a_broken_file_ends_with_the_readers_error(self):
        content = scene_file(block(1, 22, container(b"room")), block(2, 22, container(b"desk")))
        cut = content[:-3]
        cut = cut[:8] + struct.pack("<I", len(cut) - 12) + cut[12:]
        result = dump(cut)
        self.assertEqual(result.returncode, 1)
        self.assertIn('Node "room"', result.stdout)
        self.assertTrue(result.stdout.endswith(
            "error: AWD2 block length is bigger than the bytes that are available!\n"), result.stdout)

    def test_other_files_are_refused(self):
        self.assertEqual(dump(b"PNG but not really").returncode, 1)


if __name__ == "__main__":
    unittest.main()
