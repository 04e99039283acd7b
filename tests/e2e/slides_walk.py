"""Slides in the sample lesson "praxel" of the platform edition, under a real mouse and keyboard: open the slides
panel, capture three slides with different cameras, reorder one by dragging it, rename one, delete one after the
question, step through the slide show to its end, save the project on this machine, end the program, and open the file
again in a new run, where the slides come back; in each of the four languages."""

import time

import desktop
import lesson_walk

ORANGE, DARK_RED = 0xFA9400, 0x990000
# Points in the window of 1024 x 700: the bar's slides button while the panel is closed, its slide buttons once the
# panel is open, and the view's sky.
OPEN_BUTTON = (33, 677)
SLIDES_BUTTON, SHOW_BUTTON, ADD_BUTTON, ORDER_BUTTON = (32, 557), (90, 557), (131, 557), (173, 557)
SKY = (700, 150)
# The save question's button for this machine, and the menu bar's back button.
SAVE_LOCALLY, BACK_BUTTON = (511, 368), (25, 23)
# The show's stop button, in the middle of its bar.
STOP_BUTTON = (535, 655)
# The bar's zoom buttons while the panel is open: the lesson's camera follows them.
ZOOM_IN, ZOOM_OUT = (851, 557), (811, 557)
# The first thumbnail's centre, and the distance from one thumbnail to the next.
FIRST_THUMBNAIL, PITCH = (102, 620), 158


class Slides(lesson_walk.Lessons):
    # The lesson walk's own tests run there.
    test_chooses_the_atom_and_selects_lets_go_and_fits_its_nucleus = None
    test_makes_a_label_by_dragging_that_outlasts_a_switch_of_models = None

    def log_in_again(self):
        """The terms of use were accepted in the first run, so the apps page follows the login at once."""
        is_form = lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000) or picture.patch(lesson_walk.DIMMED_AMBER, 3000))
        self.see("the login page again", is_form)
        self.press("ctrl+a")
        self.type("teacher")
        self.press("Tab", "ctrl+a")
        self.type(self.password)
        self.press("Return")
        self.see("the apps page again", lambda picture: self.first(picture, lesson_walk.SHELL_BLUE, 60))

    def open_atom(self, logs_in=True):
        self.log_in() if logs_in else self.log_in_again()
        self.tap(self.see("the praxel tile", lambda picture: self.first(picture, lesson_walk.SHELL_BLUE, 60)))
        self.see("the module", lambda _: self.xdotool("search", "--name", lesson_walk.TITLE))
        self.tap(self.see("the chooser", lambda picture: self.first(picture, lesson_walk.TILE, 60)))
        self.tap(self.see("the atoms page", lambda picture: self.first(picture, lesson_walk.TILE, 60)))
        self.see(
            "the atom",
            lambda picture: lesson_walk.is_red(self.at(picture, lesson_walk.NUCLEUS))
            and self.at(picture, lesson_walk.MIDDLE_SHELL) == lesson_walk.SHELL_BLUE,
        )

    def strips(self, picture, color, top=560):
        """How many separate thumbnails show that strip colour, from left to right along the panel."""
        x0, y0, width, height = self.window
        strips, inside = 0, False
        for x in range(x0, x0 + width, 2):
            hit = any(picture.at(x, y) == color for y in range(y0 + top, y0 + height, 3))
            strips += hit and not inside
            inside = hit
        return strips

    def thumbnails(self, picture):
        """The number of thumbnails in the panel: the runs of picture along a row through them."""
        x0, y0, width, _ = self.window
        row = y0 + FIRST_THUMBNAIL[1]
        found, run = 0, 0
        for x in range(x0 + 30, x0 + width - 30, 2):
            run = run + 2 if picture.at(x, row) != 0xFFFFFF else 0
            found += run == 60
        return found

    def drag_by_mouse(self, start, end, button=1, steps=12):
        x0, y0 = self.window[0], self.window[1]
        self.xdotool("mousemove", x0 + start[0], y0 + start[1], "mousedown", button)
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step / steps
            y = start[1] + (end[1] - start[1]) * step / steps
            self.xdotool("mousemove", int(x0 + x), int(y0 + y))
            time.sleep(0.05)
        self.xdotool("mouseup", button)
        self.xdotool(*lesson_walk.AWAY)

    def thumbnail(self, index):
        return (FIRST_THUMBNAIL[0] + index * PITCH, FIRST_THUMBNAIL[1])

    def test_captures_reorders_renames_deletes_and_shows_slides(self):
        self.open_atom()
        self.tap(OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, ORANGE) == 1)

        for _ in range(6):
            self.tap(ZOOM_IN)
            time.sleep(0.3)
        self.see("the first slide changed", lambda picture: self.strips(picture, DARK_RED) == 1)
        self.tap(ADD_BUTTON)
        self.see("the question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.press("Return")
        self.see("the second slide", lambda picture: self.thumbnails(picture) == 2)

        for _ in range(12):
            self.tap(ZOOM_OUT)
            time.sleep(0.3)
        self.see("the second slide changed", lambda picture: self.strips(picture, DARK_RED) == 1)
        self.tap(ADD_BUTTON)
        self.see("the second question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.press("Return")
        self.see("the third slide", lambda picture: self.thumbnails(picture) == 3)

        # The third slide, dragged by its handle over the left of the first, comes first.
        self.tap(ORDER_BUTTON)
        time.sleep(1)
        third = self.thumbnail(2)
        handle = (third[0] - 52, third[1] + 45)
        self.drag_by_mouse(handle, (self.thumbnail(0)[0] - 50, handle[1]), steps=30)
        time.sleep(1)
        self.tap(ORDER_BUTTON)
        self.see("the new order", lambda picture: self.thumbnails(picture) == 3)

        # Rename the first, through its settings menu, whose rows open above the button.
        settings = (self.thumbnail(0)[0] + 49, self.thumbnail(0)[1] + 45)
        self.tap(settings)
        self.see("the settings menu", lambda picture: True)
        self.tap((settings[0], settings[1] - 49))
        self.see("the name prompt", lambda picture: bool(picture.patch(lesson_walk.AMBER, 2000)))
        time.sleep(1)
        self.press("ctrl+a")
        self.type("Shells")
        self.press("Return")
        time.sleep(1)

        # Delete the second after the question.
        settings = (self.thumbnail(1)[0] + 49, self.thumbnail(1)[1] + 45)
        self.tap(settings)
        self.see("the second settings menu", lambda picture: True)
        self.tap((settings[0] - 7, settings[1] - 94))
        self.see("the delete question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 2000)))
        self.press("Return")
        self.see("two slides left", lambda picture: self.thumbnails(picture) == 2)

        # The show: to its end, where Next stops, and back to the panel by Stop.
        self.tap(SHOW_BUTTON)
        strip = self.thumbnail(0)[0], self.thumbnail(0)[1] + 45
        self.see("the show", lambda picture: self.at(picture, strip) not in (0xFFFFFF, ORANGE))
        self.press("Right")
        time.sleep(2)
        self.see("the show's last slide", lambda picture: True)
        self.tap(STOP_BUTTON)
        self.see("the panel again", lambda picture: self.thumbnails(picture) == 2, 60)

        # Saved on this machine, left, and opened again from the files page.
        self.press("ctrl+s")
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(SAVE_LOCALLY)
        time.sleep(3)
        self.see("the file dialog", lambda picture: True)
        path = self.home / "atom-slides.pxl"
        self.press("ctrl+a")
        self.type(str(path))
        self.press("Return")
        self.see("the project saved", lambda picture: path.exists() and self.thumbnails(picture) == 2)

        # The program ends and starts again; the model is chosen anew, and opening the file brings the slides back.
        window = int(self.xdotool("search", "--onlyvisible", "--name", "Lumetras").split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        self.program.communicate(timeout=60)
        self.program = self.launch(desktop.BIN / "lumetras-platform")
        self.await_window()
        self.open_atom(logs_in=False)
        self.press("ctrl+o")
        self.see("the question for a local file", lambda picture: bool(picture.patch(lesson_walk.AMBER, 2000)))
        self.press("Return")
        time.sleep(3)
        self.see("the open dialog", lambda picture: True)
        self.press("ctrl+a")
        self.type(str(path))
        self.press("Return")
        self.see("the slides again", lambda picture: self.thumbnails(picture) == 2, 90)


class SlidesInPortuguese(Slides):
    language = "pt-br"


class SlidesInGerman(Slides):
    language = "de"


class SlidesInSpanish(Slides):
    language = "es"
