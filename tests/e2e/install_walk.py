"""The installed periodic table, away from the source and the build tree, run by a user who is not root."""

import subprocess

import desktop

TITLE = "^Lumetras : RevedizaVarez$"
SHIPPED = [
    "bin/lumetras-table",
    "bin/lumetras-platform",
    "bin/lumetras-service",
    "lib/lumetras/liblumetras_web_plugin.so",
    "share/lumetras/lumetras_assets.zlib",
    "share/lumetras/service/terms.zip",
    "share/applications/lumetras-table.desktop",
    "share/icons/hicolor/scalable/apps/lumetras-table.svg",
]


class Installed(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.prefix = self.install().parent
        # Nothing of the build may be found by its old path.
        self.env["PATH"] = "/usr/bin:/bin"
        self.options = {"cwd": "/", **self.as_nobody()}

    def test_the_installed_table_starts_and_finds_everything_it_ships(self):
        installed = {path.relative_to(self.prefix).as_posix() for path in self.prefix.rglob("*") if path.is_file()}
        for name in SHIPPED:
            self.assertIn(name, installed)
        self.assertFalse([name for name in installed if name.startswith(("include/", "lib/cmake"))])

        table = self.launch(self.prefix / "bin/lumetras-table", stderr=subprocess.PIPE, **self.options)
        self.await_window()

        def look(picture):
            x, y, _, height = self.window
            return picture.at(x + 2, y + height - 3) != desktop.PROGRESS_BAR and self.xdotool("search", "--name", TITLE)

        window = int(self.wait("the installed table", look, seconds=120))
        desktop.ask_to_close(self.env["DISPLAY"], window)
        _, console = table.communicate(timeout=60)
        self.assertEqual(table.returncode, 0, console[-3000:])
        self.assertNotRegex(console, r"\[(ERROR|WARNING)|Cannot load library")
        storage = self.data / "lumetras"
        self.assertTrue((storage / "help/help_en.pdf").read_bytes().startswith(b"%PDF"))
        self.assertEqual((storage / "version.txt").read_text(), "1.5.892")
