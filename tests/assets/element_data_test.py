"""Checks the generated element data as the program reads it: against itself and against the rules of chemistry."""

import json
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path
from urllib.parse import unquote

ROOT = Path(__file__).resolve().parents[2]
FONTS = Path("/usr/share/fonts/truetype/open-sans")
LANGUAGES = ("en", "pt", "de", "es")
NOBLE_GASES = {"He": 2, "Ne": 10, "Ar": 18, "Kr": 36, "Xe": 54, "Rn": 86, "Og": 118}
FILLING_ORDER = "1s 2s 2p 3s 3p 4s 3d 4p 5s 4d 5p 6s 4f 5d 6p 7s 5f 6d 7p".split()
CAPACITY = {"s": 2, "p": 6, "d": 10, "f": 14}
NUMBER = r"−?\d+(?:\.\d+)?"


def generate():
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, ROOT / "tools/assets/element_data.py", ROOT / "assets/elements", out], check=True)
        return {path.stem: ET.parse(path).getroot() for path in Path(out).iterdir()}


def characters_of(font):
    charset = subprocess.check_output(["fc-query", "--format=%{charset}", font], text=True)
    spans = ([int(end, 16) for end in span.split("-")] for span in charset.split())
    return {chr(code) for span in spans for code in range(span[0], span[-1] + 1)}


def leading_number(text):
    return float(re.match(NUMBER, text)[0].replace("−", "-"))


def regular_filling(electrons):
    filled = {}
    for name in FILLING_ORDER:
        if count := min(electrons - sum(filled.values()), CAPACITY[name[1]]):
            filled[name] = count
    return filled


class Element:
    def __init__(self, node):
        self.node = node
        self.symbol = node.findtext("symbol")
        self.z = int(node.findtext("atomicnumber"))
        self.texts = {child.tag: child.text for child in node.find("properties")}
        self.shells = json.loads(node.findtext("electronshell"))["electronshell"]
        self.subshells = {name: count for shell in self.shells for name, count in shell.items()}

    def number(self, key):
        return leading_number(self.texts[key])


class ElementData(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = generate()
        cls.documents = {language: cls.files[f"elements_{language}"] for language in LANGUAGES}
        cls.tables = {
            language: {node.findtext("symbol"): Element(node) for node in document.find("elements")}
            for language, document in cls.documents.items()
        }
        cls.table = cls.tables["en"]

    def having(self, *keys):
        return [element for element in self.table.values() if element.texts.keys() >= set(keys)]

    def symbols(self, keys, condition):
        return " ".join(element.symbol for element in self.having(*keys) if condition(element))

    def test_every_element_has_its_place(self):
        self.assertEqual([element.z for element in self.table.values()], list(range(1, 119)))
        for element in self.table.values():
            with self.subTest(element.symbol):
                period, last = next((n, z) for n, z in enumerate(NOBLE_GASES.values(), 1) if element.z <= z)
                column = element.z - [0, *NOBLE_GASES.values()][period - 1]
                group = column if column <= 2 and element.z != last else 18 - (last - element.z)
                is_inner = element.node.findtext("category") in ("lanthanide", "actinide")
                self.assertEqual(is_inner, 57 <= element.z <= 71 or 89 <= element.z <= 103)
                self.assertEqual(element.node.findtext("period"), str(period))
                self.assertEqual(element.node.findtext("group"), "" if is_inner else str(group))
                self.assertEqual(element.texts["block"], list(regular_filling(element.z))[-1][1])

    def test_every_category_and_property_is_used_and_none_is_undeclared(self):
        config = self.documents["en"].find("config")
        categories = {value.get("key") for value in config.find("categories")}
        self.assertEqual(len(categories), 11)
        self.assertEqual({element.node.findtext("category") for element in self.table.values()}, categories)
        self.assertEqual(
            {key for element in self.table.values() for key in element.texts},
            {value.get("key") for value in config.iterfind("properties/group/value")},
        )

    def test_shells_hold_every_electron_and_agree_with_the_configuration(self):
        digits = str.maketrans("⁰¹²³⁴⁵⁶⁷⁸⁹", "0123456789")
        for element in self.table.values():
            with self.subTest(element.symbol):
                self.assertEqual(sum(element.subshells.values()), element.z)
                for n, shell in enumerate(element.shells, 1):
                    self.assertEqual(list(shell), [f"{n}{letter}" for letter in "spdf"][: len(shell)])
                    self.assertTrue(all(0 < count <= CAPACITY[name[1]] for name, count in shell.items()))
                totals = ", ".join(str(sum(shell.values())) for shell in element.shells)
                self.assertEqual(element.texts["electronshell"], totals)

                text = element.texts["electronconfiguration"].translate(digits)
                written = regular_filling(NOBLE_GASES.get(text[1:3], 0))
                written |= {name: int(count) for name, count in re.findall(r"(\d[spdf])(\d+)", text)}
                self.assertEqual(element.subshells, written)

    def test_only_the_known_exceptions_break_the_filling_order(self):
        self.assertEqual(
            self.symbols([], lambda element: element.subshells != regular_filling(element.z)),
            "Cr Cu Nb Mo Ru Rh Pd Ag La Ce Gd Pt Au Ac Th Pa U Np Cm Lr",
        )

    def test_weights_rise_but_for_the_known_inversions(self):
        weights = {symbol: element.node.findtext("standardatomicweight") for symbol, element in self.table.items()}
        for symbol, element in self.table.items():
            has_weight = element.z in (90, 91, 92) or (element.z <= 83 and element.z not in (43, 61))
            self.assertRegex(weights[symbol], r"^\d+\.\d+$" if has_weight else r"^\[\d+\]$", symbol)
        masses = [(symbol, float(text.strip("[]"))) for symbol, text in weights.items()]
        lighter = [symbol for (_, before), (symbol, mass) in zip(masses, masses[1:]) if mass < before]
        self.assertEqual(lighter, "K Ni I Pa Np Am Hs".split())

    def test_temperatures_come_in_order(self):
        for lower, higher, exceptions in (
            ("meltingpoint", "boilingpoint", ""),
            ("triplepoint", "boilingpoint", ""),
            ("boilingpoint", "criticalpoint", ""),
            ("sublimationpoint", "triplepoint", ""),
            ("meltingpoint", "sublimationpoint", "As"),
        ):
            found = self.symbols([lower, higher], lambda element: element.number(lower) >= element.number(higher))
            self.assertEqual(found, exceptions, f"{lower} below {higher}")
        for element in self.having("meltingpoint", "triplepoint"):
            self.assertAlmostEqual(element.number("triplepoint"), element.number("meltingpoint"), None, element.symbol, 1)

    def test_phase_and_density_follow_from_the_temperatures(self):
        for element in self.having("meltingpoint"):
            is_solid = element.number("meltingpoint") > 20
            phase = "Solid" if is_solid else "Liquid" if element.number("boilingpoint") > 20 else "Gas"
            self.assertEqual(element.texts["phase"], phase, element.symbol)
            self.assertIn("density" if phase == "Gas" else "densitynearrt", element.texts, element.symbol)
        self.assertEqual(self.symbols(["phase"], lambda element: element.texts["phase"] == "Liquid"), "Br Hg")

    def test_densities_are_physically_plausible(self):
        for gas in self.having("density"):
            atoms = 1 if gas.symbol in NOBLE_GASES else 2
            ideal = atoms * float(gas.texts["standardatomicweight"].strip("[]")) / 22.414
            self.assertAlmostEqual(gas.number("density") / ideal, 1, None, gas.symbol, 0.02)
        keys = ["liquiddensityatmp", "densitynearrt"]
        ratio = {element.symbol: element.number(keys[0]) / element.number(keys[1]) for element in self.having(*keys)}
        self.assertEqual([symbol for symbol in ratio if not 0.8 < ratio[symbol] < 1.11], [])
        # Mercury is colder at its melting point than in a room; the others shrink on melting.
        self.assertEqual([symbol for symbol in ratio if ratio[symbol] > 1], "Si Ga Ge Hg Bi".split())

    def test_the_second_electron_is_harder_to_remove(self):
        keys = ["ionizationenergy_1st", "ionizationenergy_2nd"]
        self.assertEqual(self.symbols(keys, lambda element: element.number(keys[1]) <= element.number(keys[0])), "")

    def test_each_scale_is_well_filled_in_one_unit_and_has_the_textbook_extremes(self):
        scales = {
            "atomicradius_empiric": (85, " pm", "H", "Cs"),
            "covalentradius": (95, " pm", "He", "Fr"),
            "electronegativity": (90, "", "Fr", "F"),
            "meltingpoint": (95, rf" °C \({NUMBER} K\)", "He", "W"),
            "boilingpoint": (90, rf" °C \({NUMBER} K\)", "He", "Re"),
            "densitynearrt": (80, " g/cm³", "Li", "Os"),
            "liquiddensityatbp": (8, " g/cm³", "H", "Xe"),
            "liquiddensityatmp": (30, " g/cm³", "Li", "Os"),
            "ionizationenergy_1st": (100, " kJ/mol", "Cs", "He"),
            "ionizationenergy_2nd": (90, " kJ/mol", "Ba", "Li"),
            "youngsmodulus": (60, " GPa", "Cs", "Os"),
        }
        bases = {value.get("key"): value.get("base") for value in self.documents["en"].find("config/scales")}
        self.assertEqual(list(bases), list(scales))
        for key, (least, unit, lowest, highest) in scales.items():
            with self.subTest(key):
                elements = sorted(self.having(key), key=lambda element: element.number(key))
                self.assertGreaterEqual(len(elements), least)
                self.assertEqual((elements[0].symbol, elements[-1].symbol), (lowest, highest))
                for element in elements:
                    self.assertRegex(element.texts[key], rf"^{NUMBER}{unit}(, .+)?$")
                    self.assertEqual(element.node.find(f"properties/{key}").get("base"), bases[key])

    def test_values_read_as_a_class_expects(self):
        for language, symbol, key, text in (
            ("en", "Fe", "electronshell", "2, 8, 14, 2"),
            ("en", "Cu", "electronconfiguration", "[Ar] 3d¹⁰ 4s¹"),
            ("en", "Hg", "meltingpoint", "−38.83 °C (234.32 K)"),
            ("en", "He", "meltingpoint", "−272.20 °C (0.95 K), 2.5 MPa"),
            ("en", "Br", "criticalpoint", "315 °C (588 K), 10.3 MPa"),
            ("pt", "C", "densitynearrt", "2.2 g/cm³, grafite"),
            ("de", "Ra", "discovery", "Marie Curie und Pierre Curie (1898)"),
            ("es", "S", "oxidationstates", "−2, +2, +4, +6"),
        ):
            self.assertEqual(self.tables[language][symbol].texts[key], text)

    def test_all_languages_carry_the_same_keys_and_numbers(self):
        def outline(document):
            return [
                (node.tag, node.get("key"), node.get("base"), re.findall(NUMBER, node.text or "") if is_fact else None)
                for part, is_fact in ((document.find("config"), False), (document.find("elements"), True))
                for node in part.iter()
                if node.tag != "link"
            ]

        for language, document in self.documents.items():
            self.assertEqual(document.find("config").get("lang"), language)
            self.assertTrue(outline(document) == outline(self.documents["en"]), language)

    def test_nothing_is_left_in_english(self):
        same_in_german = re.compile(r".+ium|Neon|Argon|Krypton|Xenon|Radon|Cobalt|Nickel|Gold|Oganesson")
        names = {element.texts["name"] for element in self.table.values()}
        shared = {
            "pt": {"Linear"},
            "de": {"Standard", "Linear", "Name", "Symbol", "Block", *filter(same_in_german.fullmatch, names)}
            - {"Sodium", "Potassium", "Titanium", "Chromium", "Selenium", "Niobium", "Cesium", "Tellurium", "Cerium",
               "Praseodymium", "Neodymium", "Uranium"},
            "es": {"Zinc", "Color"},
        }

        def words(language):
            paths = ("config//value", "elements/element/name", ".//properties/phase", ".//properties/color")
            return {node.text for path in paths for node in self.documents[language].iterfind(path) if node.text}

        for language, expected in shared.items():
            self.assertEqual(words(language) & words("en"), expected, language)
            self.assertEqual(len({element.texts["name"] for element in self.tables[language].values()}), 118)

    def test_links_lead_to_the_element_in_the_language(self):
        for language, document in self.documents.items():
            links = [node.text for node in document.iter("link")]
            self.assertEqual(len(set(links)), 119)
            for link in links:
                self.assertRegex(link, rf"^https://{language}\.wikipedia\.org/wiki/[A-Za-z0-9_%()]+$")
        for language, symbol in (("en", "Hg"), ("pt", "Hg"), ("pt", "Ra"), ("de", "Ti"), ("es", "Hg"), ("es", "In")):
            self.assertRegex(unquote(self.tables[language][symbol].node.findtext("link")), r"_\([Ee]lement.*\)$")

    def test_each_language_has_its_about_text(self):
        locales = self.files["app_info"].findall("locale")
        self.assertEqual(tuple(locale.get("lang") for locale in locales), LANGUAGES)
        for locale in locales:
            self.assertRegex(locale.findtext("title"), r"^.+\nLumetras$")
            self.assertRegex(locale.findtext("description"), r"<br><br>.*<a href=")

    def test_the_fonts_have_every_character(self):
        nodes = [node for document in self.files.values() for node in document.iter()]
        text = "".join(text for node in nodes for text in (node.text or "", *node.attrib.values()))
        used = set(text + text.upper()) - {"\n"}
        for face in ("Regular", "Semibold", "Bold"):
            self.assertEqual(used - characters_of(FONTS / f"OpenSans-{face}.ttf"), set(), face)


if __name__ == "__main__":
    unittest.main()
