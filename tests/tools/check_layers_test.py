"""The build's check of the libraries' declared uses, on the real tree and on a copy of it with a fault planted."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("LUMETRAS_BUILD_DIR", TOP / "build" / "check"))
CHECK = TOP / "tools" / "build" / "check_layers.py"


def check(root, uses, script=CHECK):
    return subprocess.run([sys.executable, "-B", script, root, uses], capture_output=True, text=True, timeout=240)


class DeclaredUses(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp())
        cls.addClassCleanup(shutil.rmtree, cls.work)

    def planted(self, plant):
        """A copy of the tree and of its uses file, changed by plant(copy of src, uses lines)."""
        copy = self.work / f"tree{len(list(self.work.iterdir()))}"
        for folder in ("src", "tests", "apps", "bench", "tools"):
            shutil.copytree(TOP / folder, copy / folder, symlinks=True)
        lines = (BUILD / "declared_uses.txt").read_text(encoding="utf-8").replace(str(TOP), str(copy)).splitlines()
        lines = plant(copy / "src", lines) or lines
        uses = copy / "declared_uses.txt"
        uses.write_text("\n".join(lines) + "\n", encoding="utf-8")
        return check(copy / "src", uses, copy / CHECK.relative_to(TOP))

    def test_the_tree_as_it_stands_passes(self):
        result = check(TOP / "src", BUILD / "declared_uses.txt")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_planted_fault_fails_and_names_itself(self):
        def upward(src, lines):
            with open(src / "scene_format" / "encoder.h", "a", encoding="utf-8") as header:
                header.write('#include "projects/project_handler.h"\n')

        def sideways_in_a_test(src, lines):
            with open(src.parent / "tests" / "scene_format" / "planted.cpp", "w", encoding="utf-8") as source:
                source.write('#include "slides/wiring.h"\n')
            return lines + [
                f"target|planted_test||{src.parent}/tests/scene_format/planted.cpp||scene_format;test_support"
            ]

        def cycle(src, lines):
            return [line + ";drawing" if line.startswith("target|foundation|") else line for line in lines]

        def platform_only(src, lines):
            with open(src / "slides" / "wiring.cpp", "a", encoding="utf-8") as source:
                source.write("#include <QTimer>\n")

        def qt_by_module(src, lines):
            with open(src / "slides" / "wiring.cpp", "a", encoding="utf-8") as source:
                source.write("#include <QtCore/QObject>\n#include <QtWidgets>\n#include <QtCore/qtimer.h>\n")

        # Widgets, sockets, threads, devices and web views, whose names follow no one pattern: only the listed
        # vocabulary passes.
        outside_the_list = (
            "QLabel", "QtWidgets/QLabel", "QtWidgets/QPushButton", "QtNetwork/QTcpSocket", "QThread", "QtCore/QThread",
            "QtWebEngineWidgets/QWebEngineView", "QBuffer", "QFile", "QtGui/QOpenGLContext", "QtCore/QImage",
            "qstring.h",
        )

        def not_in_the_list(src, lines):
            with open(src / "lists" / "share" / "share_panel.cpp", "a", encoding="utf-8") as source:
                source.writelines(f"#include <{header}>\n" for header in outside_the_list)

        def unused_use(src, lines):
            return [line + ";lists" if line.startswith("target|scene_format|") else line for line in lines]

        def in_an_apps_header(src, lines):
            with open(src.parent / "apps" / "entry" / "main_entry.h", "a", encoding="utf-8") as header:
                header.write('#include "periodic_table/revediza_varez_module.h"\n')

        def in_an_included_piece(src, lines):
            with open(src / "services" / "lang" / "word_entries.inc", "a", encoding="utf-8") as piece:
                piece.write('#include "projects/project_handler.h"\n')

        def drawcanvas_upward(src, lines):
            with open(src / "drawcanvas" / "remote" / "remote_object.cpp", "a", encoding="utf-8") as source:
                source.write('#include "drawcanvas/draw_canvas.h"\n')

        def drawcanvas_unplaced(src, lines):
            (src / "drawcanvas" / "planted").mkdir()
            (src / "drawcanvas" / "planted" / "planted.h").write_text("#pragma once\n", encoding="utf-8")

        cases = {
            "an include of a library above": (upward, "scene_format includes projects/project_handler.h"),
            "a test including what its links do not bring": (sideways_in_a_test, "planted_test includes slides/wiring.h"),
            "declared uses that go round": (cycle, "the declared libraries make a cycle"),
            "a platform header above the platform": (platform_only, "QTimer belongs inside platform/"),
            "platform headers by their module above the platform": (
                qt_by_module,
                [
                    "QtCore/QObject belongs inside platform/",
                    "QtWidgets belongs inside platform/",
                    "QtCore/qtimer.h belongs inside platform/",
                ],
            ),
            "Qt headers outside the list above the platform": (
                not_in_the_list,
                [f"share_panel.cpp: error: {header} belongs inside platform/" for header in outside_the_list],
            ),
            "a declared use that nothing includes": (
                unused_use,
                "scene_format declares lists among its uses but includes none of it",
            ),
            "an include in a header that only a program includes": (
                in_an_apps_header,
                "entry includes periodic_table/revediza_varez_module.h",
            ),
            "an include in an included piece of a source": (
                in_an_included_piece,
                "services includes projects/project_handler.h",
            ),
            "a drawing canvas folder including one above it": (
                drawcanvas_upward,
                "drawcanvas/remote/remote_object.cpp includes drawcanvas/draw_canvas.h, whose folder lies above its own",
            ),
            "a drawing canvas folder outside the order": (drawcanvas_unplaced, "drawcanvas/planted has no place"),
        }
        for name, (plant, expected) in cases.items():
            with self.subTest(name):
                result = self.planted(plant)
                self.assertNotEqual(result.returncode, 0, name)
                for message in [expected] if isinstance(expected, str) else expected:
                    self.assertIn(message, result.stdout + result.stderr)


    def test_the_listed_qt_vocabulary_passes_by_name_and_by_module(self):
        def vocabulary(src, lines):
            with open(src / "lists" / "share" / "share_panel.cpp", "a", encoding="utf-8") as source:
                source.write("#include <QtCore/QString>\n#include <QtGui/QPainter>\n#include <QPointF>\n")
                source.write("#include <QtEndian>\n#include <QtGui/QTextDocumentFragment>\n")

        result = self.planted(vocabulary)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
