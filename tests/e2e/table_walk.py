"""The periodic table under a real mouse and keyboard: from the whole table to iron's atom, on to cobalt, and back."""

import hashlib
import subprocess

import desktop

# Points in the window as the table first lays itself out in 1024 x 700: iron's and cobalt's cubes, the selected cube
# once the camera has come close, and the panel's next button.
IRON, COBALT, SELECTED, NEXT = (472, 311), (516, 311), (492, 350), (936, 504)
# The callout's card beside iron's cube, the information panel's property list and the element box below the title.
CALLOUT, PROPERTIES, ELEMENT_BOX = (403, 357), (712, 150), (100, 380, 350, 630)
CALLOUT_CARD, PANEL = 0x1E2D43, 0x0C3C6B
# Off the window, since the pointer shows in the screen's pictures and what lies under it may glow.
AWAY = ("mousemove", 5, 5)


def is_vivid(color):
    channels = [(color >> shift) & 0xFF for shift in (16, 8, 0)]
    return max(channels) - min(channels) > 60


class Table(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.table = self.launch(desktop.BIN / "lumetras-table", stderr=subprocess.PIPE)
        self.await_window()
        self.assertEqual(self.window[2:], (1024, 700))

    def at(self, picture, point):
        return picture.at(self.window[0] + point[0], self.window[1] + point[1])

    def pixels(self, picture, left, top, right, bottom):
        """The pixels of a rectangle of the window."""
        x, y = self.window[:2]
        width = right - left
        return [picture.pixels[(y + row) * desktop.WIDTH + x + left :][:width] for row in range(top, bottom)]

    def area(self, picture, *rectangle):
        """A digest of the pixels of a rectangle of the window."""
        return hashlib.sha256(b"".join(row.tobytes() for row in self.pixels(picture, *rectangle))).hexdigest()

    def share_unlike(self, picture, other, rectangle):
        """The share of a rectangle's pixels in which two pictures differ."""
        rows = zip(self.pixels(picture, *rectangle), self.pixels(other, *rectangle))
        pairs = [pair for row_pair in rows for pair in zip(*row_pair)]
        return sum(a != b for a, b in pairs) / len(pairs)

    def vividness(self, picture):
        """The share of the window's pixels that are strongly coloured, as the cubes of a category are."""
        x, y, width, height = self.window
        points = [picture.at(x + dx, y + dy) for dy in range(0, height, 8) for dx in range(0, width, 8)]
        return sum(map(is_vivid, points)) / len(points)

    def settle(self, what, condition, region=None):
        """Waits until the window, or a region of it, stands still while `condition` holds; answers its digest."""
        self.last = None

        def look(picture):
            if not condition(picture):
                return None
            self.last = picture
            return self.area(picture, *(region or (0, 0, *self.window[2:])))

        return self.wait(what, look)

    def tap(self, point):
        self.click((self.window[0] + point[0], self.window[1] + point[1]))
        self.xdotool(*AWAY)

    def test_from_the_whole_table_to_iron_and_cobalt_and_back(self):
        title = "^Lumetras : RevedizaVarez$"
        self.xdotool(*AWAY)
        whole_table = self.settle("the table", lambda picture: self.vividness(picture) > 0.1)
        window = int(self.xdotool("search", "--name", title))
        self.assertTrue(is_vivid(self.at(self.last, IRON)))

        self.tap(IRON)
        self.settle("iron's callout", lambda picture: self.at(picture, CALLOUT) == CALLOUT_CARD)
        self.assertLess(self.vividness(self.last), 0.04, "the other cubes are not dimmed")

        self.tap(SELECTED)
        self.settle("iron's information", lambda picture: self.at(picture, PROPERTIES) == PANEL, ELEMENT_BOX)
        iron = self.area(self.last, *ELEMENT_BOX)
        iron_panel = self.last

        self.tap(NEXT)
        self.settle("the next element", lambda picture: self.area(picture, *ELEMENT_BOX) != iron, ELEMENT_BOX)
        after_iron = self.last
        self.assertGreater(self.share_unlike(after_iron, iron_panel, ELEMENT_BOX), 0.05)

        self.press("Escape")
        is_closed = lambda picture: self.at(picture, PROPERTIES) != PANEL
        self.assertEqual(self.settle("the table again", is_closed), whole_table)

        # The atom spins on behind the panel, so only the element box is watched there. A few of its pixels let it show
        # through.
        # The element that came after iron is the one whose cube lies beside it.
        self.tap(COBALT)
        self.settle("cobalt's callout", lambda picture: self.at(picture, CALLOUT) == CALLOUT_CARD)
        self.tap(SELECTED)
        self.settle("cobalt's information", lambda picture: self.at(picture, PROPERTIES) == PANEL, ELEMENT_BOX)
        self.assertLess(self.share_unlike(self.last, after_iron, ELEMENT_BOX), 0.02)

        desktop.ask_to_close(self.env["DISPLAY"], window)
        _, console = self.table.communicate(timeout=60)
        self.assertEqual(self.table.returncode, 0, console)
        self.assertNotRegex(console, r"\[(ERROR|WARNING)")
