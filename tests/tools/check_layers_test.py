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


def start(root, uses, script=CHECK):
    return subprocess.Popen([sys.executable, "-B", script, root, uses], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)


def finish(run):
    # The limit only stops a check that never ends, whatever the load.
    output, _ = run.communicate(timeout=240)
    return run.returncode, output


def check(root, uses, script=CHECK):
    return finish(start(root, uses, script))


def append(path, text):
    """Adds to a file of a copy of the tree without touching the tree: the copy's files are links to the tree's."""
    before = path.read_text(encoding="utf-8")
    path.unlink()
    path.write_text(before + text, encoding="utf-8")


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class DeclaredUses(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Beside the build, so that the copies can link to the tree's files rather than copy them.
        cls.work = Path(tempfile.mkdtemp(dir=BUILD if BUILD.is_dir() else None))
        cls.addClassCleanup(shutil.rmtree, cls.work)

    def planted(self, plant):
        """Starts the check on a copy of the tree and of its uses file, changed by plant(copy of src, uses lines).
        A plant changes a file of the copy only through append(), or writes a new one."""
        copy = self.work / f"tree{len(list(self.work.iterdir()))}"
        for folder in ("src", "tests", "apps", "bench", "tools"):
            shutil.copytree(TOP / folder, copy / folder, symlinks=True, copy_function=link_or_copy)
        lines = (BUILD / "declared_uses.txt").read_text(encoding="utf-8").replace(str(TOP), str(copy)).splitlines()
        lines = plant(copy / "src", lines) or lines
        uses = copy / "declared_uses.txt"
        uses.write_text("\n".join(lines) + "\n", encoding="utf-8")
        return start(copy / "src", uses, copy / CHECK.relative_to(TOP))

    def test_the_tree_as_it_stands_passes(self):
        returncode, output = check(TOP / "src", BUILD / "declared_uses.txt")
        self.assertEqual(returncode, 0, output)

    def test_each_planted_fault_fails_and_names_itself(self):
        def upward(src, lines):
            append(src / "scene_format" / "encoder.h", '#include "projects/project_handler.h"\n')

        def sideways_in_a_test(src, lines):
            with open(src.parent / "tests" / "scene_format" / "planted.cpp", "w", encoding="utf-8") as source:
                source.write('#include "slides/wiring.h"\n')
            return lines + [
                f"target|planted_test||{src.parent}/tests/scene_format/planted.cpp||scene_format;test_support"
            ]

        def cycle(src, lines):
            return [line + ";drawing" if line.startswith("target|foundation|") else line for line in lines]

        def platform_only(src, lines):
            append(src / "slides" / "wiring.cpp", "#include <QTimer>\n")

        def qt_by_module(src, lines):
            append(src / "slides" / "wiring.cpp", "#include <QtCore/QObject>\n#include <QtWidgets>\n#include <QtCore/qtimer.h>\n")

        # Widgets, sockets, threads, devices and web views, whose names follow no one pattern: only the listed
        # vocabulary passes.
        outside_the_list = (
            "QLabel", "QtWidgets/QLabel", "QtWidgets/QPushButton", "QtNetwork/QTcpSocket", "QThread", "QtCore/QThread",
            "QtWebEngineWidgets/QWebEngineView", "QBuffer", "QFile", "QtGui/QOpenGLContext", "QtCore/QImage",
            "qstring.h",
        )

        def not_in_the_list(src, lines):
            append(src / "lists" / "share" / "share_panel.cpp", "".join(f"#include <{header}>\n" for header in outside_the_list))

        def unused_use(src, lines):
            return [line + ";lists" if line.startswith("target|scene_format|") else line for line in lines]

        def in_an_apps_header(src, lines):
            append(src.parent / "apps" / "entry" / "main_entry.h", '#include "periodic_table/revediza_varez_module.h"\n')

        def in_an_included_piece(src, lines):
            append(src / "services" / "lang" / "word_entries.inc", '#include "projects/project_handler.h"\n')

        def drawcanvas_upward(src, lines):
            append(src / "drawcanvas" / "remote" / "remote_object.cpp", '#include "drawcanvas/draw_canvas.h"\n')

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
        # Each on its own copy, all at once.
        runs = {name: self.planted(plant) for name, (plant, _) in cases.items()}
        for name, (_, expected) in cases.items():
            with self.subTest(name):
                returncode, output = finish(runs[name])
                self.assertNotEqual(returncode, 0, name)
                for message in [expected] if isinstance(expected, str) else expected:
                    self.assertIn(message, output)


    def test_the_listed_qt_vocabulary_passes_by_name_and_by_module(self):
        def vocabulary(src, lines):
            append(
                src / "lists" / "share" / "share_panel.cpp",
                "#include <QtCore/QString>\n#include <QtGui/QPainter>\n#include <QPointF>\n"
                "#include <QtEndian>\n#include <QtGui/QTextDocumentFragment>\n",
            )

        returncode, output = finish(self.planted(vocabulary))
        self.assertEqual(returncode, 0, output)


if __name__ == "__main__":
    unittest.main()
