"""The sample lesson module in the platform edition against the local service, under a real mouse and keyboard: log
in, open "praxel", choose the atom in the chooser, see it with its labels, its subtitle and the player bar, switch the
labels off, fade the layers with the display tool's slider (half way, then to where the middle shell is at 0.4, which
a tap goes through), select its nucleus with a tap, let it go with another, labels shown or not, and bring the camera
to it with a double tap; in each of the four languages."""

import time

import desktop

AMBER, WHITE = 0xFFC200, 0xFFFFFF
# The chooser's tiles, and the atom's inner shell as it is drawn in its own colour.
TILE, SHELL_BLUE = 0xF2F7FD, 0x2F7AC6
TITLE = "^Lumetras : Praxel$"
# Points in the window as the atom first shows in 1024 x 700: its nucleus, and the front of its middle shell; the
# player bar's labels toggle, and where the nucleus's label writes its name.
NUCLEUS, MIDDLE_SHELL = (511, 347), (390, 358)
LABELS_TOGGLE, LABEL_TEXT = (933, 677), (420, 250, 520, 285)
# Where the atom lies, and the knob of the display tool's layer slider; the outer shell's grey.
ATOM_AREA, KNOB, OUTER_GREY = (200, 200, 760, 450), (988, 293), 0x8CA0B6
AWAY = ("mousemove", 5, 5)
# Where the nucleus is grabbed in edit mode and its new label's text let go, and where that text then shows; the
# player bar's edit-mode button, the recorder bar's button that leaves edit mode, and the menu bar's model chooser.
GRAB, DROP, NEW_LABEL = (541, 348), (661, 268), (600, 230, 790, 300)
EDIT_MODE, LEAVE_EDIT_MODE, MODELS = (992, 677), (912, 638), (744, 23)
# From the first tile of the chooser's groups to the second.
NEXT_TILE = (224, 0)
# A drag across the atom that turns the camera: from beside the nucleus to the right.
DRAG_FROM, DRAG_TO = (560, 300), (760, 330)


def channels(color):
    return [(color >> shift) & 0xFF for shift in (16, 8, 0)]


def is_red(color):
    red, green, blue = channels(color)
    return red > 150 and red - max(green, blue) > 60


def is_pale_blue(color):
    """A shell's blue seen through most of its transparency."""
    red, green, blue = channels(color)
    return blue > red + 30 and red > 0x40 and color != SHELL_BLUE


def is_faded(color):
    """The look of an element that another's selection puts in the background: a pale teal."""
    red, green, blue = channels(color)
    return green > red + 20 and blue > red + 20 and green >= blue


class Lessons(desktop.Walk):
    language = "en"

    def setUp(self):
        super().setUp()
        self.env["LANGUAGE"] = self.language
        self.env["LC_ALL"] = {"en": "en_US.UTF-8", "pt-br": "pt_BR.UTF-8", "de": "de_DE.UTF-8", "es": "es_ES.UTF-8"}[
            self.language
        ]
        self.start_platform()

    def see(self, what, look, seconds=60):
        """Waits for what `look` finds, and keeps the picture in which it was found as `last`."""

        def looking(picture):
            self.last = picture
            return look(picture)

        return self.wait(f"{self.language} {what}", looking, seconds)

    def at(self, picture, point):
        return picture.at(self.window[0] + point[0], self.window[1] + point[1])

    def share(self, picture, test):
        """The share of the window's pixels for which the test holds."""
        x, y, width, height = self.window
        points = [picture.at(x + dx, y + dy) for dy in range(0, height, 8) for dx in range(0, width, 8)]
        return sum(map(test, points)) / len(points)

    def dark_pixels(self, picture, left, top, right, bottom):
        x, y = self.window[:2]
        return sum(
            max(channels(picture.at(x + dx, y + dy))) < 0x80 for dy in range(top, bottom) for dx in range(left, right)
        )

    def count(self, picture, test, area=ATOM_AREA):
        left, top, right, bottom = area
        x, y = self.window[:2]
        return sum(test(picture.at(x + dx, y + dy)) for dy in range(top, bottom, 2) for dx in range(left, right, 2))

    def find(self, picture, test, area=ATOM_AREA):
        left, top, right, bottom = area
        x, y = self.window[:2]
        return next(
            ((dx, dy) for dy in range(top, bottom) for dx in range(left, right) if test(picture.at(x + dx, y + dy))),
            None,
        )

    def atom_points(self):
        left, top, right, bottom = ATOM_AREA
        return [(dx, dy) for dy in range(top, bottom, 4) for dx in range(left, right, 4)]

    def drag_knob(self, pixels):
        """Drags the layer slider's knob down by that many pixels, in small steps as a hand does."""
        x, y = self.window[0] + KNOB[0], self.window[1] + self.knob_y
        self.xdotool("mousemove", x, y, "mousedown", "1")
        for step in range(1, 11):
            self.xdotool("mousemove", x, y + round(pixels * step / 10))
            time.sleep(0.05)
        self.xdotool("mouseup", "1")
        self.xdotool(*AWAY)
        self.knob_y += round(pixels)

    def first(self, picture, color, below):
        """A point just inside the first patch of that colour below a height of the window, in reading order."""
        x0, y0, width, height = self.window
        for y in range(y0 + below, y0 + height, 4):
            for x in range(x0, x0 + width, 4):
                if picture.at(x, y) == color:
                    return (x - x0 + 20, y - y0 + 20)
        return None

    def red_rows(self, picture, left, top, right, bottom):
        """How many rows of the rectangle hold red, as a text of that colour does over its height."""
        x, y = self.window[:2]
        return sum(
            any(is_red(picture.at(x + dx, y + dy)) for dx in range(left, right, 2)) for dy in range(top, bottom)
        )

    def drag(self, start, end, steps=12):
        x, y = self.window[:2]
        self.xdotool("mousemove", x + start[0], y + start[1], "mousedown", 1)
        for step in range(1, steps + 1):
            self.xdotool(
                "mousemove", x + start[0] + (end[0] - start[0]) * step // steps,
                y + start[1] + (end[1] - start[1]) * step // steps,
            )
        self.xdotool("mouseup", 1)
        self.xdotool(*AWAY)

    def tap(self, point):
        self.click((self.window[0] + point[0], self.window[1] + point[1]))
        self.xdotool(*AWAY)

    def bar_height(self, picture):
        """The menu bar's height, found as the run of its colour down the window's left edge."""
        x, y, _, _ = self.window
        bar = picture.at(x + 300, y + 2)
        return next(row for row in range(1, 200) if picture.at(x + 300, y + row) != bar)

    def log_in(self):
        self.see("the login page", desktop.shows_login_form)
        self.sign_in(self.password)
        _, _, width, height = self.window
        self.see("the terms of use", lambda picture: bool(picture.patch(WHITE, int(width * height * 0.6))))
        self.press("Tab", "Tab", "Tab", "Tab", "space", "Tab", "space")
        self.see("the apps page", lambda picture: not picture.patch(WHITE, 100_000))

    def open_the_atoms_page(self):
        """From the apps page: the praxel tile, which comes first by name (the menu bar above it has a blue button of
        the same colour), then matter's groups, then the atoms' page, which holds the atom."""
        self.tap(self.see("the praxel tile", lambda picture: self.first(picture, SHELL_BLUE, 60)))
        self.see("the module", lambda _: self.xdotool("search", "--name", TITLE))
        self.tap(self.see("the chooser", lambda picture: self.first(picture, TILE, 60)))
        self.tap(self.see("the atoms page", lambda picture: self.first(picture, TILE, 60)))

    def test_chooses_the_atom_and_selects_lets_go_and_fits_its_nucleus(self):
        self.log_in()
        self.open_the_atoms_page()
        loaded = lambda picture: is_red(self.at(picture, NUCLEUS)) and self.at(picture, MIDDLE_SHELL) == SHELL_BLUE
        self.see("the atom with its labels and the player bar", lambda p: loaded(p) and self.dark_pixels(p, *LABEL_TEXT))

        # With its labels shown, a tap on the nucleus selects it all the same, and the next one lets it go.
        selected = lambda picture: is_red(self.at(picture, NUCLEUS)) and is_faded(self.at(picture, MIDDLE_SHELL))
        self.tap(NUCLEUS)
        self.see("the nucleus selected among its labels", lambda p: selected(p) and self.dark_pixels(p, *LABEL_TEXT))
        self.tap(NUCLEUS)
        self.see("the nucleus let go among its labels", lambda p: loaded(p) and self.dark_pixels(p, *LABEL_TEXT))

        # The layers show more clearly without labels.
        self.tap(LABELS_TOGGLE)
        self.see("the atom without labels", lambda p: loaded(p) and not self.dark_pixels(p, *LABEL_TEXT))

        # The layer slider: its span is 360 design pixels, at the scale that makes the menu bar 90 high.
        scale = self.bar_height(self.last) / 90
        span, self.knob_y = 360 * scale, KNOB[1]
        is_blue = lambda color: color == SHELL_BLUE
        blue, grey = self.count(self.last, is_blue), self.count(self.last, lambda color: color == OUTER_GREY)
        self.assertGreater(grey, 0)
        # Half way: the outer two layers are gone, the inner shell and the nucleus stay whole.
        self.drag_knob(span * 0.5)
        half = lambda p: not self.count(p, lambda c: c == OUTER_GREY) and 0 < self.count(p, is_blue) < blue * 0.8
        self.see("the outer layers faded away", lambda p: half(p) and is_red(self.at(p, NUCLEUS)))
        # At 0.6 the middle shell comes back at 0.4, and a tap on it goes through to what lies behind: nothing.
        self.drag_knob(-span * 0.1)
        self.see("the middle shell at 0.4", lambda p: is_pale_blue(self.at(p, MIDDLE_SHELL)))
        self.tap(MIDDLE_SHELL)
        time.sleep(1)
        # A selection would put whole shells in the background; the electrons' edges have a little of that colour.
        nothing = lambda p: is_red(self.at(p, NUCLEUS)) and self.count(p, is_faded) < 30 and self.find(p, is_pale_blue)
        self.see("nothing selected through the middle shell", nothing)
        self.drag_knob(-span * 0.5)
        self.see("all layers whole again", lambda p: loaded(p) and self.count(p, lambda c: c == OUTER_GREY))
        # Whole, the middle shell takes the same tap, and the next one lets it go.
        self.tap(MIDDLE_SHELL)
        self.see("the middle shell selected", lambda p: self.count(p, is_faded) > 300)
        self.tap(MIDDLE_SHELL)
        self.see("the middle shell let go", lambda p: loaded(p) and self.count(p, is_faded) < 30)

        self.tap(NUCLEUS)
        self.see("the nucleus selected and the rest faded", selected)
        self.tap(NUCLEUS)
        self.see("everything in its own colours again", loaded)
        before = self.share(self.last, is_red)

        self.xdotool("mousemove", self.window[0] + NUCLEUS[0], self.window[1] + NUCLEUS[1])
        self.xdotool("click", "--repeat", "2", "--delay", "60", "1")
        self.xdotool(*AWAY)
        # The camera comes close to the nucleus, which then covers several times the view it did. The same share twice
        # running is the camera at rest, so that the picture kept is the flight's end and not a moment of it.
        close = lambda picture: (share := self.share(picture, is_red)) > 4 * before and share
        self.see("the camera close to the nucleus", close)

        window = int(self.xdotool("search", "--onlyvisible", "--name", TITLE).split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        _, console = self.program.communicate(timeout=60)
        self.assertEqual(self.program.returncode, 0, console)


    def test_a_drag_over_the_atom_with_its_labels_shown_turns_the_camera(self):
        self.log_in()
        self.open_the_atoms_page()
        loaded = lambda picture: is_red(self.at(picture, NUCLEUS)) and self.at(picture, MIDDLE_SHELL) == SHELL_BLUE
        self.see("the atom before a drag", loaded)
        before = self.last

        def moved(picture):
            x, y = self.window[:2]
            return sum(picture.at(x + dx, y + dy) != before.at(x + dx, y + dy) for dx, dy in self.atom_points())

        self.drag(DRAG_FROM, DRAG_TO, steps=20)
        self.see("the atom turned by the drag", lambda p: moved(p) > 200)

    def choose(self, group_offset):
        """Opens the model chooser and takes the first model of one of its groups."""
        self.tap(MODELS)
        first = self.see("the chooser again", lambda picture: self.first(picture, TILE, 60))
        self.tap((first[0] + group_offset[0], first[1] + group_offset[1]))
        self.tap(self.see("a group's models", lambda picture: self.first(picture, TILE, 60)))

    def test_makes_a_label_by_dragging_that_outlasts_a_switch_of_models(self):
        self.log_in()
        self.open_the_atoms_page()
        loaded = lambda picture: is_red(self.at(picture, NUCLEUS)) and self.at(picture, MIDDLE_SHELL) == SHELL_BLUE
        self.see("the atom", loaded)

        # In edit mode a drag from the nucleus makes a label named after it, in its colour and 40 pixels tall.
        self.tap(EDIT_MODE)
        self.see("the recorder bar", lambda p: max(channels(self.at(p, LEAVE_EDIT_MODE))) < 0x80)
        self.assertFalse(self.red_rows(self.last, *NEW_LABEL))
        self.drag(GRAB, DROP)
        made = self.see("the new label", lambda p: self.red_rows(p, *NEW_LABEL) > 15 and self.red_rows(p, *NEW_LABEL))
        self.assertLessEqual(made, 40)
        self.tap(LEAVE_EDIT_MODE)
        self.see("the player bar again", lambda p: max(channels(self.at(p, LEAVE_EDIT_MODE))) >= 0x80)

        self.choose(NEXT_TILE)
        # Its oxygen, red too, stands where the atom's nucleus did; its bonds bear no blue shell.
        self.see("the molecule", lambda p: is_red(self.at(p, NUCLEUS)) and self.at(p, MIDDLE_SHELL) != SHELL_BLUE)
        self.choose((0, 0))
        self.see("the atom again with the new label", lambda p: loaded(p) and self.red_rows(p, *NEW_LABEL) == made)


class LessonsInPortuguese(Lessons):
    language = "pt-br"


class LessonsInGerman(Lessons):
    language = "de"


class LessonsInSpanish(Lessons):
    language = "es"
