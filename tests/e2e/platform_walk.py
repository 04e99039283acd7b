"""The platform edition against the local service, by keyboard and mouse: a refused password, the terms of use, the
periodic table downloaded from the service, and the way back to the login page."""


import desktop

# The login button, enabled and disabled, and the dialogs' and the terms' ground.
AMBER, WHITE = 0xFFC200, 0xFFFFFF
TABLE_TITLE = "^Lumetras : RevedizaVarez$"


class Platform(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.start_platform()

    def has_patch(self, color, share):
        """Whether that colour covers at least that share of the window."""
        _, _, width, height = self.window
        return lambda picture: bool(picture.patch(color, int(width * height * share)))

    def bar_height(self, picture):
        """The menu bar's height, found as the run of its colour down the window's left edge."""
        x, y, _, _ = self.window
        bar = picture.at(x + 300, y + 2)
        return next(row for row in range(1, 200) if picture.at(x + 300, y + row) != bar)

    def click_in_window(self, point):
        self.click((self.window[0] + point[0], self.window[1] + point[1]))

    def await_login(self, what):
        # The form's wide button, which is enabled once both fields hold something.
        self.wait(what, desktop.shows_login_form)

    def test_logs_in_opens_the_downloaded_table_and_comes_back(self):
        self.await_login("the login page")
        self.sign_in("not the password")
        self.wait("the refusal", self.has_patch(WHITE, 0.02))
        # Under the dialog's shade, only its own button is of the full amber.
        self.click(self.wait("the refusal's button", lambda picture: picture.patch(AMBER, 1000)))
        self.wait("the login page again", lambda picture: not picture.patch(WHITE, 20_000))

        # The alert gives the keyboard back to the first field.
        self.sign_in(self.password)
        self.wait("the terms of use", self.has_patch(WHITE, 0.6))
        # The two documents' links, the text and the consent; then the OK button, which the consent enables.
        self.press("Tab", "Tab", "Tab", "Tab", "space", "Tab", "space")
        self.wait("the apps page", lambda picture: not picture.patch(WHITE, 100_000))

        # The sample lesson module comes first by name, the table second.
        self.press("Tab", "Right", "Right", "space")
        self.wait("the table", lambda _: self.xdotool("search", "--name", TABLE_TITLE))
        storage = self.data / "lumetras" / "modules"
        self.assertTrue((storage / "RevedizaVarez-1.2.01.lib").exists(), list(storage.iterdir()))

        height = self.bar_height(desktop.Picture(self.home / "Xvfb_screen0"))
        scale = height / 90
        # The table's ground is light, the pages' dark.
        x, y, _, window_height = self.window
        is_light = lambda picture: (picture.at(x + 40, y + window_height - 120) >> 16) > 0x80
        self.wait("the table's ground", is_light)
        # Again and again, as the button takes clicks only once the module has settled.
        back = (int(50 * scale), height // 2)
        self.wait("the apps page after the table", lambda picture: not is_light(picture) or self.click_in_window(back))

        self.click_in_window((self.window[2] - int(155 * scale), height // 2))
        self.wait("the question before logging out", self.has_patch(WHITE, 0.02))
        self.click(self.wait("the question's button", lambda picture: picture.patch(AMBER, 1000)))
        self.await_login("the login page after logging out")

        window = int(self.xdotool("search", "--onlyvisible", "--name", ".").split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        _, console = self.program.communicate(timeout=60)
        self.assertEqual(self.program.returncode, 0, console)
