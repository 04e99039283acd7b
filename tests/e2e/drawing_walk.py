"""The drawing overlay in the platform edition, by a real mouse over the periodic table: Draw, a pen stroke, the
eraser, a rectangle that is moved and recoloured, and undo and redo."""

import os
import time

import desktop

WHITE = 0xFFFFFF
TABLE_TITLE = "^Lumetras : RevedizaVarez$"
PEN_BLUE, BORDER_BLUE = 0x003569, 0x00203F


class Drawing(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.env["LANGUAGE"] = os.environ.get("LUMETRAS_WALK_LANGUAGE", "en")
        self.start_platform()

    def picture(self):
        return desktop.Picture(self.home / "Xvfb_screen0")

    def at(self, picture, point):
        return picture.at(self.window[0] + int(point[0]), self.window[1] + int(point[1]))

    def screen(self, point):
        return (self.window[0] + int(point[0]), self.window[1] + int(point[1]))

    def tap(self, point):
        self.click(self.screen(point))

    def drag(self, start, end, steps=12):
        self.xdotool("mousemove", *self.screen(start))
        self.xdotool("mousedown", 1)
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step / steps
            y = start[1] + (end[1] - start[1]) * step / steps
            self.xdotool("mousemove", *self.screen((x, y)), "sleep", "0.03")
        self.xdotool("mouseup", 1)

    def log_in_and_open_the_table(self):
        self.wait("the login page", desktop.shows_login_form)
        self.sign_in(self.password)
        _, _, width, height = self.window
        self.wait("the terms of use", lambda p: bool(p.patch(WHITE, int(width * height * 0.6))))
        self.press("Tab", "Tab", "Tab", "Tab", "space", "Tab", "space")
        self.wait("the apps page", lambda p: not p.patch(WHITE, 100_000))
        self.press("Tab", "Right", "Right", "space")
        self.wait("the table", lambda _: self.xdotool("search", "--name", TABLE_TITLE))
        picture = self.picture()
        x, y, _, _ = self.window
        bar = picture.at(x + 300, y + 2)
        self.bar = next(row for row in range(1, 200) if picture.at(x + 300, y + row) != bar)
        self.scale = self.bar / 90
        is_light = lambda p: (p.at(x + 40, y + height - 120) >> 16) > 0x80
        self.wait("the table's ground", is_light)

    def tool(self, index):
        """The centre of a tool in the left strip: Undo, Redo, New, shape, brush, size, colour from the top."""
        side = 100 * self.scale
        return (side / 2, self.bar - 1 + (index + 0.5) * (side - 1))

    def sub_tool(self, index, choice):
        """The centre of the fan-out's choice, which slides out to the right of its tool."""
        x, y = self.tool(index)
        return (x + choice * (100 * self.scale - 2), y)

    def shows(self, point, color):
        return lambda picture: self.at(picture, point) == color

    def test_draws_erases_and_edits_a_shape_over_the_table(self):
        self.log_in_and_open_the_table()
        width = self.window[2]
        draw = (width - 3.5 * 102 * self.scale, self.bar / 2)
        self.tap(draw)
        self.xdotool("mousemove", *self.screen((width / 2, self.window[3] - 20)))
        undo = self.tool(0)
        self.wait("the overlay", lambda p: self.at(p, (undo[0] - 10 * self.scale, undo[1] + 30 * self.scale)) == WHITE)

        # A pen stroke across the table, in the overlay's blue.
        row = self.bar + 120
        self.drag((300, row), (700, row))
        self.wait("the pen stroke", self.shows((500, row), PEN_BLUE))

        # The eraser, chosen in the brush's fan-out, takes a piece out of it.
        self.tap(self.tool(4))
        time.sleep(0.8)
        self.tap(self.sub_tool(4, 1))
        time.sleep(0.5)
        self.drag((480, row - 40), (520, row + 40))
        self.wait("the erased gap", lambda p: self.at(p, (500, row)) != PEN_BLUE)
        self.assertEqual(self.at(self.picture(), (650, row)), PEN_BLUE)

        # The shape tool with its rectangle: a drag draws one with a border darker than the pen's blue.
        self.tap(self.tool(3))
        time.sleep(0.8)
        self.tap(self.sub_tool(3, 1))
        time.sleep(0.5)
        top_left, bottom_right = (350, self.bar + 250), (650, self.bar + 450)
        self.drag(top_left, bottom_right)
        left_edge = (top_left[0], (top_left[1] + bottom_right[1]) / 2)
        self.wait("the rectangle", self.shows(left_edge, BORDER_BLUE))

        # Moved by its inside, which is clear but takes the touch.
        self.drag((500, self.bar + 300), (600, self.bar + 340))
        moved_edge = (left_edge[0] + 100, left_edge[1] + 40)
        self.wait("the moved rectangle", self.shows(moved_edge, BORDER_BLUE))

        # A tap shows its controls; the border button's palette recolours it, and a tap away ends the edit.
        centre = (600, self.bar + 390)
        self.tap(centre)
        border_button = (centre[0] - 151, centre[1] - 16 * self.scale * 2)
        self.wait("the shape's controls", self.shows(border_button, BORDER_BLUE))
        self.tap(border_button)
        self.wait("the shape's colour picker", lambda p: bool(p.patch(0xFB004F, 100)))
        self.tap_screen(self.wait("the red swatch", lambda p: p.patch(0xFB004F, 100)))
        self.tap((width - 200, self.window[3] - 60))
        self.tap((width - 200, self.window[3] - 60))
        red_border = lambda p: (self.at(p, moved_edge) >> 16) > 0x70
        self.wait("the recoloured rectangle", red_border)

        # Undo takes the colour back, redo brings it again.
        self.tap(self.tool(0))
        self.wait("the colour undone", self.shows(moved_edge, BORDER_BLUE))
        self.tap(self.tool(1))
        self.wait("the colour redone", red_border)

        window = int(self.xdotool("search", "--onlyvisible", "--name", ".").split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        _, console = self.program.communicate(timeout=60)
        self.assertEqual(self.program.returncode, 0, console)

    def tap_screen(self, point):
        self.click(point)
