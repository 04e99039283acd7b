"""The framework's fixture program under a real mouse and keyboard: both scenes and the transition between them, a
modal pop-up, the log console that an error brings up and its record links, F3, the text panel's scroll bar, and text
fields that scroll across, restrict and limit what is typed, and show a picture in their text."""

import os
import pathlib
import sys
import time

BUILD = os.environ.get("LUMETRAS_BUILD_DIR")
if BUILD:
    os.environ.setdefault("LUMETRAS_BIN", str(pathlib.Path(BUILD, "bin")))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))

import desktop  # noqa: E402 (reads LUMETRAS_BIN)

START, SECOND, POPUP = 0x1F4E79, 0x2E7D32, 0xF2C14E
HEIGHT = 700
# Areas of the window: the title, the text panel and the console's log view.
TITLE, PANEL, VIEW = (40, 30, 740, 80), (45, 135, 430, 385), (0, 392, 500, 560)
# The second scene's fields: the line that scrolls across, the digits, the limited one and the picture's text.
WIDE, DIGITS, LIMITED, PICTURE = (265, 135, 585, 165), (615, 135, 775, 165), (805, 135, 955, 165), (265, 195, 955, 275)
AMBER = 0xFFC200
# A field's selected text stands on this.
SELECTED = 0xB4D5FE


class Fixture(desktop.Walk):
    def setUp(self):
        super().setUp()
        self.launch(desktop.BIN / "nembrel_fixture")
        self.await_window()

    def point(self, x, y):
        return self.window[0] + x, self.window[1] + y

    def color(self, x, y):
        picture = desktop.Picture(self.home / "Xvfb_screen0")
        return picture.at(*self.point(x, y))

    def shows(self, what, x, y, color):
        """Waits until the window's point has that colour, with the mouse out of the way."""
        self.xdotool("mousemove", desktop.WIDTH - 5, desktop.HEIGHT - 5)
        self.wait(what, lambda picture: picture.at(*self.point(x, y)) == color)

    def click_at(self, x, y):
        self.click(self.point(x, y))
        time.sleep(0.4)

    def settled(self, what, area):
        """The pixels of an area of the window once they stop changing, with the mouse out of the way."""
        self.xdotool("mousemove", desktop.WIDTH - 5, desktop.HEIGHT - 5)
        left, top, right, bottom = area
        x0, y0 = self.window[0], self.window[1]
        return self.wait(what, lambda picture: tuple(
            picture.at(x0 + x, y0 + y) for y in range(top, bottom, 3) for x in range(left, right, 3)))

    def typed(self, what, area, text):
        """Types the text into the focused line, and answers the area's pixels once the line has taken every key. A
        still picture alone may be one from before the last keys, when the program stalls on a busy machine: the line's
        selection shows only after the keys typed before it, and the caret at the end again only after that."""
        self.type(text)
        left, top, right, bottom = area
        selected = lambda picture: any(
            picture.at(*self.point(x, y)) == SELECTED for y in range(top, bottom) for x in range(left, right))
        self.press("shift+Home")
        self.wait(f"{what}, selected", selected)
        self.press("End")
        self.wait(f"{what}, at its end", lambda picture: not selected(picture))
        return self.settled(what, area)

    def test_scenes_pop_up_console_and_scroll_bar(self):
        self.shows("the start scene", 20, 660, START)
        first = self.settled("the start scene in portuguese", TITLE)

        # The language follows the button, and the copy with it.
        self.click_at(620, 315)
        english = self.settled("the start scene in english", TITLE)
        self.assertTrue(first != english, "the title did not change")

        # Dragging the scroll bar's thumb scrolls the text panel.
        unscrolled = self.settled("the text panel", PANEL)
        self.xdotool("mousemove", *self.point(445, 170))
        time.sleep(0.3)
        self.xdotool("mousedown", 1)
        for y in range(180, 340, 20):
            time.sleep(0.1)
            self.xdotool("mousemove", *self.point(445, y))
        time.sleep(0.3)
        self.xdotool("mouseup", 1)
        scrolled = self.settled("the text panel scrolled", PANEL)
        self.assertTrue(unscrolled != scrolled, "the text did not scroll")

        # To the second scene and back, through the transition.
        self.click_at(620, 150)
        self.shows("the second scene", 20, 660, SECOND)
        self.settled("the second scene", TITLE)

        # Typing on at the end of the long line scrolls it across.
        unmoved = self.settled("the long line", WIDE)
        self.click_at(300, 150)
        self.press("End")
        scrolled = self.typed("the long line scrolled across", WIDE, " more")
        self.assertTrue(scrolled != unmoved, "the line did not scroll")
        # The digits field keeps the digits of what is typed, as if they alone had been typed.
        self.click_at(690, 150)
        typed = self.typed("the digits typed", DIGITS, "a1b2c3")
        self.press("ctrl+a", "BackSpace")
        self.assertTrue(self.typed("the digits alone", DIGITS, "123") == typed, "letters went into the digits field")
        # The limited field takes eight characters and no more.
        self.click_at(880, 150)
        typed = self.typed("the limited field typed", LIMITED, "abcdefghijkl")
        self.press("ctrl+a", "BackSpace")
        self.assertTrue(self.typed("eight characters", LIMITED, "abcdefgh") == typed, "the field took more than eight")
        # The picture shows in its line of text.
        left, top, right, bottom = PICTURE
        self.wait("the picture in the text", lambda picture: any(
            picture.at(*self.point(x, y)) == AMBER for y in range(top, bottom) for x in range(left, right)))
        self.click_at(140, 150)
        self.shows("the start scene again", 20, 660, START)

        # A modal pop-up holds off the buttons beneath it, and closes with its own.
        self.click_at(620, 205)
        self.shows("the pop-up", 300, 260, POPUP)
        self.click_at(620, 150)
        self.shows("the pop-up still", 300, 260, POPUP)
        self.click_at(500, 400)
        self.wait("the pop-up gone", lambda picture: picture.at(*self.point(300, 260)) != POPUP)

        # An error brings up the console bar along the bottom; its error button opens the error view.
        self.click_at(620, 260)
        self.wait("the console bar", lambda picture: picture.at(*self.point(20, HEIGHT - 5)) < 0x202020)
        bar = self.color(20, HEIGHT - 5)
        self.click_at(50, HEIGHT - 11)
        self.wait("the error view", lambda picture: picture.at(*self.point(300, 600)) < 0x181818)
        opened = self.settled("the error view open", VIEW)
        # The record's link collapses its fields, and shows them again.
        self.click_at(150, 416)
        collapsed = self.settled("the record collapsed", VIEW)
        self.assertTrue(opened != collapsed, "the record did not collapse")
        self.click_at(150, 416)
        # A press elsewhere takes the caret out of the console's text.
        self.click_at(950, 250)
        self.assertTrue(self.settled("the record expanded", VIEW) == opened, "the record did not expand again")

        # F3 hides the whole console and shows it again.
        self.press("F3")
        self.wait("the console hidden", lambda picture: picture.at(*self.point(20, HEIGHT - 5)) != bar)
        self.press("F3")
        self.wait("the console back", lambda picture: picture.at(*self.point(20, HEIGHT - 5)) == bar)


if __name__ == "__main__":
    import unittest

    unittest.main()
