"""Checks the title fonts that the build draws: their metrics, their page, and a letter for every element's name."""

import itertools
import os
import struct
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("LUMETRAS_BUILD_DIR", ROOT / "build/check")) / "src/periodic_table"
# Size, page, line height and base at each density.
DENSITIES = {"sd": (80, 832, 103, 83), "hd": (160, 1344, 183, 143)}


def names():
    """Every element's name in every language, as the callout and the information panel write them."""
    documents = (ET.parse(path).getroot() for path in (BUILD / "elements").glob("elements_*.xml"))
    return {node.text[:1].upper() + node.text[1:] for document in documents for node in document.iter("name")}


class TitleFont(unittest.TestCase):
    def test_each_density_has_every_letter_on_one_page_without_overlaps(self):
        letters = set("".join(names()))
        self.assertGreater(len(letters), 40)
        for density, (size, page, line_height, base) in DENSITIES.items():
            with self.subTest(density):
                folder = BUILD / "title_font" / density
                font = ET.parse(folder / "myriadProGlow160.fnt").getroot()
                self.assertEqual(font.find("info").attrib, {"face": "myriadProGlow160", "size": str(size)})
                common = {name: int(value) for name, value in font.find("common").attrib.items()}
                self.assertEqual(common, {"lineHeight": line_height, "base": base, "scaleW": page, "scaleH": page,
                                          "pages": 1})
                self.assertEqual(font.find("pages/page").get("file"), "myriadProGlow160.png")

                chars = font.findall("chars/char")
                self.assertEqual(font.find("chars").get("count"), "118")
                self.assertEqual(len({char.get("id") for char in chars}), 118)
                self.assertEqual(letters - {chr(int(char.get("id"))) for char in chars}, set())

                boxes = [tuple(int(char.get(name)) for name in ("x", "y", "width", "height")) for char in chars]
                for x, y, width, height in boxes:
                    self.assertTrue(0 <= x and x + width <= page and 0 <= y and y + height <= page)
                for (ax, ay, aw, ah), (bx, by, bw, bh) in itertools.combinations(boxes, 2):
                    self.assertFalse(ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah)

                png = (folder / "myriadProGlow160.png").read_bytes()
                self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", png[16:24]), (page, page))


if __name__ == "__main__":
    unittest.main()
