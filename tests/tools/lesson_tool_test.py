"""lesson-tool dump on scene files made by hand."""
import os
import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

from hostile_scenes import block, container, containers, scene_file, zeros

TOOL = Path(os.environ.get("LUMETRAS_BUILD_DIR", Path(__file__).resolve().parents[2] / "build" / "check")) / "bin" / "lesson-tool"


def dump(content):
    with tempfile.NamedTemporaryFile(suffix=".awd", delete=False) as file:
        file.write(content)
    # The limit only stops a dump that never ends: the 64 MiB file below takes a minute and more under the
    # sanitizers on a busy machine.
    try:
        return subprocess.run([TOOL, "dump", file.name], capture_output=True, text=True, timeout=240)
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

    def test_the_metadata_and_namespace_blocks_show_their_fields(self):
        def entry(key, value):
            return struct.pack("<HI", key, len(value)) + value
        metadata = b"".join([entry(1, struct.pack("<I", 4294967295)), entry(2, b"Lumetras AWDEncoder"),
                             entry(3, b"1.0.0"), entry(4, b"Lumetras LM_FW_Recorder"), entry(5, b"0.0.4"),
                             entry(9, b"odd")])
        namespace = b"https://example.org/lesson"
        blocks = [block(1, 255, struct.pack("<I", len(metadata)) + metadata),
                  block(2, 254, struct.pack("<BH", 1, len(namespace)) + namespace),
                  block(3, 22, container(b"room"))]
        for compression in (0, 2):
            result = dump(scene_file(*blocks, compression=compression))
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn(f"block 1: type 255 (metadata), namespace 0, flags 0x00, {len(metadata) + 4} bytes\n"
                          "  written: 4294967295 (milliseconds since 1970, modulo 2^32)\n"
                          '  encoder: "Lumetras AWDEncoder"\n'
                          '  encoder version: "1.0.0"\n'
                          '  generator: "Lumetras LM_FW_Recorder"\n'
                          '  generator version: "0.0.4"\n'
                          "  key 9: 3 bytes\n"
                          "block 2: type 254 (namespace)", result.stdout, compression)
            self.assertIn('  namespace 1 "https://example.org/lesson"\nblock 3', result.stdout, compression)

    def test_metadata_and_namespace_blocks_are_read_in_any_namespace(self):
        metadata = struct.pack("<HI", 2, 7) + b"encoder"
        for space in (1, 28, 255):
            result = dump(scene_file(block(1, 255, struct.pack("<I", len(metadata)) + metadata, namespace=space),
                                     block(2, 254, struct.pack("<BH", 5, 4) + b"room", namespace=space)))
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn(f"namespace {space}, flags 0x00, {len(metadata) + 4} bytes\n"
                          '  encoder: "encoder"\nblock 2', result.stdout, space)
            self.assertIn('  namespace 5 "room"\n', result.stdout, space)

    def test_a_damaged_metadata_block_is_said_to_be_so(self):
        result = dump(scene_file(block(1, 255, struct.pack("<IHI", 6, 2, 99)), block(2, 254, b"\x01")))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("  the rest of the metadata cannot be read\n", result.stdout)
        self.assertIn("  namespace cannot be read\n", result.stdout)

    def test_hostile_scenes_end_soon_in_a_scene_or_a_clean_error(self):
        cases = [(containers(20000, True), 1, "error: AWD2 scene objects nest deeper than 256 levels\n"),
                 (containers(8000, False), 0, '  Node "n8000" at (5, 6, 7)\n'),
                 (zeros(64 << 20), 1, "error: AWD2 file holds more blocks and objects than its size allows\n")]
        for content, code, ending in cases:
            result = dump(content)
            self.assertEqual(result.returncode, code, result.stderr[-2000:])
            self.assertTrue(result.stdout.endswith(ending), result.stdout[-300:])

    def test_other_files_are_refused(self):
        self.assertEqual(dump(b"PNG but not really").returncode, 1)


if __name__ == "__main__":
    unittest.main()
