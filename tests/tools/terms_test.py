"""The build's checks of the texts and of the asset archive."""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "tools" / "assets"
SOUND = {
    "terms/languages.json": json.dumps({"languages": [{"abbreviation": "en"}, {"abbreviation": "de"}]}),
    "terms/en/a.json": '{"HELLO_$": "Hello ${1}"}',
    "terms/de/a.json": '{"HELLO_$": "Hallo ${1}"}',
    "src/view.cpp": '// term("IN_A_COMMENT")\nterm("hello_$", name); term("PREFIX_" + name);',
}


def run(files, tool, *arguments):
    with tempfile.TemporaryDirectory() as folder:
        for name, content in files.items():
            path = Path(folder, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(content)
        return subprocess.run([sys.executable, TOOLS / tool, *arguments], cwd=folder, capture_output=True, text=True)


class Checks(unittest.TestCase):
    def test_sound_texts_pass(self):
        self.assertEqual(run(SOUND, "terms.py", "check", "terms", "src").returncode, 0)

    def test_each_gap_fails_and_is_named(self):
        for name, content, complaint in [
            ("src/a.cpp", 'term(\n    "BYE");', "bye has no text in en, de"),
            ("src/a.h", 'termKey("BYE")', "bye has no text"),
            ("src/a.cpp", 'term(isOn ? "HELLO_$" : "BYE")', "bye has no text"),
            ("src/a.inc", "LM_ENTRY(BYE)", "bye has no text"),
            ("terms/en/b.json", '{"BYE": "Bye"}', "bye has no text in de"),
            ("terms/de/a.json", '{"HELLO_$": " "}', "hello_$ has no text in de"),
            ("terms/de/a.json", '{"HELLO_$": "Hallo"}', "placeholders of hello_$ differ"),
            ("terms/de/b.json", '{"hello_$": "Tag ${1}"}', "already defined in a.json"),
        ]:
            with self.subTest(complaint, file=name):
                result = run(SOUND | {name: content}, "terms.py", "check", "terms", "src")
                self.assertEqual(result.returncode, 1)
                self.assertIn(complaint, result.stderr)

    def test_an_asset_archive_may_not_name_a_folder_of_user_data(self):
        self.assertEqual(run({"assets/help/a.pdf": "x"}, "archive.py", "assets", "out.zlib").returncode, 0)
        self.assertIn("user's data", run({"assets/projects/a": "x"}, "archive.py", "assets", "out.zlib").stderr)

    def test_no_archive_holds_more_than_the_program_reads_from_it(self):
        at_most = "x" * (64 << 20)
        self.assertEqual(run({"assets/help/a.pdf": at_most}, "archive.py", "assets", "out.zlib").returncode, 0)
        beyond = run({"assets/help/a.pdf": at_most + "x"}, "archive.py", "assets", "out.zlib")
        self.assertIn("more than the program unpacks from one archive", beyond.stderr)

        index = json.dumps({"version": 1, "languages": [{"abbreviation": "en"}]})
        terms = {"terms/languages.json": index, "terms/en/a.json": json.dumps({"LONG": "x" * (2 << 20)})}
        self.assertIn("too many for the program's language archive", run(terms, "terms.py", "build", "terms", "out").stderr)


if __name__ == "__main__":
    unittest.main()
