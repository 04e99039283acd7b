"""Slides in the sample lesson "praxel" of the platform edition, under a real mouse and keyboard: add a label to the
atom and open the slides panel, whose first slide takes it; capture a second slide and turn its camera by a drag, then
a third; reorder one by dragging it, rename one, delete one after the question, step through the slide show to its
end and back, where each slide brings back its own camera and only the first its label, save the project on this
machine, end the program, and open the file again in a new run, where the slides come back; in each of the four
languages."""

import ctypes
import subprocess
import time
import zlib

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
# The text panel at the window's left: a point of its document, the columns that its text takes when it only reads,
# and a point of its tool bar, which shows while it edits, with its colour.
DOCUMENT, READ_TEXT, TOOL_BAR, TOOL_BAR_GREY = (150, 300), (10, 330), (200, 110), 0xF6F6F6
# A line for each of two slides, in each language.
TEXTS = {
    "en": ("Electrons fill the shells", "The nucleus holds the protons"),
    "pt-br": ("Os elétrons ocupam as camadas", "O núcleo guarda os prótons"),
    "de": ("Elektronen füllen die Schalen", "Der Kern enthält die Protonen"),
    "es": ("Los electrones llenan las capas", "El núcleo guarda los protones"),
}


def bind_characters(display_name, text):
    """Gives each character of the text that the keyboard map lacks a key of its own, once and for all.

    xdotool types such a character by mapping a spare key to it for a moment and back, and a program that reads the
    changed map only after the key has gone by sees no character at all; with the keys in the map from the start,
    nothing is remapped while typing."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    display = ctypes.c_void_p(x11.XOpenDisplay(display_name.encode()))
    low, high, per_key = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    table = x11.XGetKeyboardMapping(display, ctypes.c_ubyte(low.value), count, ctypes.byref(per_key))
    keys = [[table[key * per_key.value + level] for level in range(per_key.value)] for key in range(count)]
    x11.XFree(table)
    keysym = lambda character: ord(character) if ord(character) < 0x100 else 0x1000000 | ord(character)
    known = {symbol for key in keys for symbol in key}
    spare = iter(low.value + index for index, key in enumerate(keys) if not any(key))
    for character in dict.fromkeys(text):
        if character.isspace() or keysym(character) in known:
            continue
        upper = character.upper() if len(character.upper()) == 1 else character
        symbols = (ctypes.c_ulong * 2)(keysym(character.lower()), keysym(upper))
        x11.XChangeKeyboardMapping(display, next(spare), 2, symbols, 1)
        known.update(symbols)
    x11.XSync(display, False)
    x11.XCloseDisplay(display)


class Slides(lesson_walk.Lessons):
    # The lesson walk's own tests run there.
    test_chooses_the_atom_and_selects_lets_go_and_fits_its_nucleus = None
    test_makes_a_label_by_dragging_that_outlasts_a_switch_of_models = None
    test_a_drag_over_the_atom_with_its_labels_shown_turns_the_camera = None

    def log_in_again(self):
        """The terms of use were accepted in the first run, so the apps page follows the login at once."""
        self.see("the login page again", desktop.shows_login_form)
        self.sign_in(self.password)
        self.see("the apps page again", lambda picture: self.first(picture, lesson_walk.SHELL_BLUE, 60))

    def open_atom(self, logs_in=True):
        self.log_in() if logs_in else self.log_in_again()
        self.open_the_atoms_page()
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

    def view_of(self, picture):
        """The atom's part of the window, point by point."""
        x0, y0 = self.window[:2]
        return [picture.at(x0 + x, y0 + y) for x, y in self.atom_points()]

    @staticmethod
    def unlike(first, second):
        return sum(a != b for a, b in zip(first, second))

    def editing(self, picture):
        """Whether the text panel shows and edits: its tool bar is there."""
        return self.at(picture, TOOL_BAR) == TOOL_BAR_GREY and self.at(picture, DOCUMENT) == 0xFFFFFF

    def read_text(self, picture):
        """The text panel's first line of text, dark point or not, wherever the panel starts: below the menu bar, or
        at the top in the show."""
        x0, y0 = self.window[:2]
        left, right = READ_TEXT
        dark = lambda x, y: max(lesson_walk.channels(picture.at(x0 + x, y0 + y))) < 0x80
        in_panel = lambda y: picture.at(x0 + 5, y0 + y) == 0xFFFFFF
        rows = (y for y in range(0, 200) if in_panel(y) and any(dark(x, y) for x in range(left, right, 2)))
        top = next(rows, None)
        return [] if top is None else [dark(x, y) for y in range(top, top + 20) for x in range(left, right)]

    def shows_text(self, picture):
        return sum(self.read_text(picture)) > 150 and not self.editing(picture)

    def type(self, text):
        """Types as the keyboard does, whatever the user's language: xdotool reads the text in the locale it is given,
        and stops at the first character that the locale cannot read."""
        command = ["xdotool", "type", "--", text]
        subprocess.run(command, env={**self.env, "LC_ALL": "C.UTF-8"}, text=True, capture_output=True, timeout=60)

    def typed_line(self, picture):
        """How far the first line of the document reaches to the right while the panel edits, or None."""
        x0, y0 = self.window[:2]
        left, right = READ_TEXT
        dark = lambda x, y: max(lesson_walk.channels(picture.at(x0 + x, y0 + y))) < 0x80
        return max((x for x in range(left, right) for y in range(140, 170, 2) if dark(x, y)), default=None)

    def write(self, index, line):
        """Opens the text panel by the slide's own button, taps into it and types the line, which marks the slide."""
        strip = self.thumbnail(index)[0] - 52, self.thumbnail(index)[1] + 45
        self.tap(strip)
        self.see(f"the text panel of slide {index + 1}", self.editing)
        self.tap(DOCUMENT)
        time.sleep(0.5)
        self.type(line)
        # The whole line. A line that no longer grows is not enough: on a busy machine the page may stall with keys
        # still on their way, so the line is awaited at its full length, which a line cut short never reaches.
        whole = lambda picture: (self.typed_line(picture) or 0) > 6 * len(line) and self.typed_line(picture)
        self.see(f"slide {index + 1} with its whole text", lambda p: self.strips(p, DARK_RED) == 1 and whole(p))

    def stop_button(self, picture):
        """The middle of the show's stop button, the white square in the middle of its bar, which stands in the middle of
        the room that the text panel leaves."""
        x0, y0, width, _ = self.window
        y = STOP_BUTTON[1]
        is_white = lambda x: min(lesson_walk.channels(picture.at(x0 + x, y0 + y))) > 240
        run = 0
        for x in range(next(x for x in range(width) if not is_white(x)), width):
            run = run + 1 if is_white(x) else 0
            if run == 10:
                return (x - 4, y)
        return None

    def save_as(self, path):
        """Saves the project on this machine under that path, by the keyboard and the save question."""
        self.press("ctrl+s")
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(SAVE_LOCALLY)
        time.sleep(3)
        self.see("the file dialog", lambda picture: True)
        self.press("ctrl+a")
        self.type(str(path))
        self.press("Return")

    def open_file(self, path):
        """Opens a project file on this machine by the keyboard, with nothing unsaved."""
        windows = self.visible_windows()
        self.press("ctrl+o")
        self.see("the question for a local file", lambda picture: bool(picture.patch(lesson_walk.AMBER, 2000)))
        self.press("Return")
        time.sleep(3)
        self.see("the open dialog", lambda picture: True)
        self.press("ctrl+a")
        self.type(str(path))
        self.press("Return")
        # What the window shows counts only once the dialog has gone: until then it covers the lesson being opened.
        self.wait("the open dialog gone", lambda _: self.visible_windows() == windows)

    def visible_windows(self):
        return sorted(self.xdotool("search", "--onlyvisible", "--name", ".").split())

    def start_again(self):
        """Ends the program as its user does, starts it again and chooses the model anew."""
        window = int(self.xdotool("search", "--onlyvisible", "--name", "Lumetras").split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        self.program.communicate(timeout=60)
        self.program = self.launch(desktop.BIN / "lumetras-platform")
        self.await_window()
        self.open_atom(logs_in=False)

    def open_again(self, path, slides):
        """In a new run of the program, opens the project file, with its slides."""
        self.start_again()
        self.open_file(path)
        self.see("the slides again", lambda picture: self.thumbnails(picture) == slides, 90)

    def save_and_open_again(self, path, slides):
        self.save_as(path)
        self.see(f"the {slides} slides saved", lambda picture: path.exists() and self.thumbnails(picture) == slides)
        self.open_again(path, slides)

    def in_edit_mode(self, picture):
        """Whether the recorder bar of the player's edit mode shows: its button that leaves it is dark."""
        return max(lesson_walk.channels(self.at(picture, lesson_walk.LEAVE_EDIT_MODE))) < 0x80

    def make_label(self, leaves=True):
        """In the player's edit mode, a drag from the nucleus makes a label named after it, in its colour; then the
        edit mode is left, unless not `leaves`."""
        self.tap(lesson_walk.EDIT_MODE)
        self.see("the recorder bar", self.in_edit_mode)
        self.drag(lesson_walk.GRAB, lesson_walk.DROP)
        self.see("the new label", lambda p: self.red_rows(p, *lesson_walk.NEW_LABEL) > 15)
        if leaves:
            self.leave_edit_mode()

    def leave_edit_mode(self):
        self.tap(lesson_walk.LEAVE_EDIT_MODE)
        self.see("the player bar", lambda picture: not self.in_edit_mode(picture))

    def test_captures_reorders_renames_deletes_and_shows_slides(self):
        self.open_atom()
        # The first slide, made as the panel opens, takes the label; the second starts without it.
        self.make_label()
        self.tap(OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, ORANGE) == 1)
        self.tap(ADD_BUTTON)
        self.see("the second slide", lambda picture: self.thumbnails(picture) == 2)

        # The second slide's camera turns by a drag over the atom, which marks it; it is kept as the third is added.
        before = self.view_of(self.last)
        self.drag(lesson_walk.DRAG_FROM, lesson_walk.DRAG_TO, steps=20)
        self.see("the second slide changed", lambda picture: self.strips(picture, DARK_RED) == 1)
        self.assertGreater(self.unlike(before, self.view_of(self.last)), 200)
        self.tap(ADD_BUTTON)
        self.see("the question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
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

        # Rename the second, the first slide that was made, through its settings menu, whose rows open above the
        # button.
        settings = (self.thumbnail(1)[0] + 49, self.thumbnail(1)[1] + 45)
        self.tap(settings)
        self.see("the settings menu", lambda picture: True)
        self.tap((settings[0], settings[1] - 49))
        self.see("the name prompt", lambda picture: bool(picture.patch(lesson_walk.AMBER, 2000)))
        time.sleep(1)
        self.press("ctrl+a")
        self.type("Shells")
        self.press("Return")
        time.sleep(1)

        # Delete the first, the third slide that was made, after the question.
        settings = (self.thumbnail(0)[0] + 49, self.thumbnail(0)[1] + 45)
        self.tap(settings)
        self.see("the first settings menu", lambda picture: True)
        self.tap((settings[0] - 7, settings[1] - 94))
        self.see("the delete question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 2000)))
        self.press("Return")
        self.see("two slides left", lambda picture: self.thumbnails(picture) == 2)

        # The show: the labelled slide with the first camera, the next with the turned one and no label, where Next
        # stops, then back to the first, as it was; and back to the panel by Stop.
        self.tap(SHOW_BUTTON)
        strip = self.thumbnail(0)[0], self.thumbnail(0)[1] + 45
        labelled = lambda picture: self.red_rows(picture, *lesson_walk.NEW_LABEL) > 15
        self.see("the show", lambda picture: self.at(picture, strip) not in (0xFFFFFF, ORANGE) and labelled(picture))
        first = self.view_of(self.last)
        self.press("Right")
        turned = lambda picture: self.unlike(first, self.view_of(picture))
        # A turned camera changes about 1,700 of the atom's points; the label's line may redraw a few dozen.
        self.see("the show's last slide", lambda picture: not labelled(picture) and turned(picture) > 1000)
        self.press("Left")
        self.see("the show's first slide again", lambda picture: labelled(picture) and turned(picture) < 300)
        self.tap(STOP_BUTTON)
        self.see("the panel again", lambda picture: self.thumbnails(picture) == 2, 60)

        # Saved on this machine, left, and opened again from the files page.
        path = self.home / "atom-slides.pxl"
        self.save_as(path)
        self.see("the project saved", lambda picture: path.exists() and self.thumbnails(picture) == 2)

        # The program ends and starts again; the model is chosen anew, and opening the file brings the slides back.
        self.open_again(path, slides=2)
        # Each slide brings back its own label and camera: the second has no label, the first has it.
        labelled = lambda picture: self.red_rows(picture, *lesson_walk.NEW_LABEL) > 15
        self.tap(self.thumbnail(1))
        self.see("the second slide again", lambda picture: not labelled(picture))
        second = self.view_of(self.last)
        self.tap(self.thumbnail(0))
        unlike_second = lambda picture: self.unlike(second, self.view_of(picture))
        self.see("the first slide again", lambda picture: labelled(picture) and unlike_second(picture) > 200)

    def test_keeps_the_text_typed_into_each_slide_through_a_switch_the_show_and_a_save(self):
        bind_characters(self.env["DISPLAY"], "".join(TEXTS[self.language]))
        self.open_atom()
        self.tap(OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, ORANGE) == 1)
        first, second = TEXTS[self.language]

        # The first slide's line goes into it with the next slide, after the question; the new slide has no text.
        self.write(0, first)
        self.tap(ADD_BUTTON)
        self.see("the question for the text", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.press("Return")
        self.see("the second slide", lambda p: self.thumbnails(p) == 2 and not self.editing(p) and not self.shows_text(p))

        # The second slide's line goes into it as the first is chosen again, after the question. Before that, undo takes
        # it away back to the slide's empty text and no further, and redo brings back that line alone: nothing of the
        # first slide's line.
        self.write(1, second)
        reach = self.typed_line(self.last)
        self.press(*["ctrl+z"] * 12)
        # At most the caret is left, at the line's start.
        self.see("the second slide's line undone", lambda p: self.editing(p) and (self.typed_line(p) or 0) < 30)
        self.press(*["ctrl+y"] * 12)
        self.see("the second slide's line redone", lambda p: abs((self.typed_line(p) or 0) - reach) <= 2)
        self.tap(self.thumbnail(0))
        self.see("the question for the second text", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.press("Return")
        self.see("the first slide's text", self.shows_text)
        first_text = self.read_text(self.last)
        self.tap(self.thumbnail(1))
        self.see("the second slide's text", lambda p: self.shows_text(p) and self.unlike(first_text, self.read_text(p)) > 20)
        second_text = self.read_text(self.last)
        is_like = lambda text: lambda picture: self.shows_text(picture) and self.unlike(text, self.read_text(picture)) < 5
        self.tap(self.thumbnail(0))
        self.see("the first slide's text again", is_like(first_text))

        # The show brings each slide's text, and Stop the panel again.
        self.tap(SHOW_BUTTON)
        self.see("the show's first text", is_like(first_text))
        self.press("Right")
        self.see("the show's second text", is_like(second_text))
        self.tap(self.stop_button(self.last))
        self.see("the panel after the show", lambda picture: self.thumbnails(picture) == 2, 60)

        # Saved, and opened again in a new run: each slide has its text.
        path = self.home / "atom-texts.pxl"
        self.save_as(path)
        self.see("the project with texts saved", lambda picture: path.exists() and self.thumbnails(picture) == 2)
        self.open_again(path, slides=2)
        # Ctrl+S saves right after the open, with nothing changed and the text panel in front.
        self.press("ctrl+s")
        self.see("the save question after opening", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.press("Escape")
        self.see("the question gone", lambda picture: not picture.patch(lesson_walk.AMBER, 3000))
        self.tap(self.thumbnail(1))
        self.see("the second slide's text after opening", is_like(second_text))
        self.tap(self.thumbnail(0))
        self.see("the first slide's text after opening", is_like(first_text))


    def test_keeps_the_slides_through_a_failed_open_and_gives_a_lesson_without_slides_its_own(self):
        if self.language != "en":
            self.skipTest("the files and the panel do the same in every language")
        self.open_atom()
        self.tap(OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, ORANGE) == 1)
        self.tap(ADD_BUTTON)
        self.see("two slides", lambda picture: self.thumbnails(picture) == 2)
        saved = self.home / "atom-two.pxl"
        self.save_as(saved)
        self.see("the two slides saved", lambda picture: saved.exists() and self.thumbnails(picture) == 2)
        # The same lesson, of a model that the module does not have, and without a list of slides.
        elsewhere, bare = self.home / "elsewhere.pxl", self.home / "bare.pxl"
        rewrite_lesson(saved, elsewhere, b"praxel.female.atom", b"praxel.female.gone")
        rewrite_lesson(saved, bare, b"\x0dslides", b"\x0dslidez")

        # Refused, it is told over the atom, whose two slides stay in the panel; three more go into its file with them.
        self.open_file(elsewhere)
        self.see("the alert over the atom", lambda picture: bool(picture.patch(lesson_walk.AMBER, 1000)))
        self.press("Return")
        answered = lambda picture: not picture.patch(lesson_walk.AMBER, 1000) and self.thumbnails(picture) == 2
        self.see("the two slides after the alert", answered)
        for count in (3, 4, 5):
            self.tap(ADD_BUTTON)
            self.see(f"slide {count}", lambda picture, count=count: self.thumbnails(picture) == count)
        self.save_and_open_again(self.home / "atom-five.pxl", slides=5)
        # Opened, the lesson's next new slide follows its five, in the panel and in the file, and repeats no name.
        self.tap(ADD_BUTTON)
        self.see("slide 6", lambda picture: self.thumbnails(picture) == 6)
        six = self.home / "atom-six.pxl"
        self.save_and_open_again(six, slides=6)
        self.assertTrue(b"Slide 6" in record_of(six.read_bytes())[1], "the file holds no slide named Slide 6")

        # A lesson without slides takes two in its panel, and its file holds them.
        self.open_file(bare)
        self.see("the lesson without slides", lambda picture: not self.strips(picture, ORANGE))
        self.tap(OPEN_BUTTON)
        self.see("its first slide", lambda picture: self.strips(picture, ORANGE) == 1)
        self.tap(ADD_BUTTON)
        self.see("its second slide", lambda picture: self.thumbnails(picture) == 2)
        self.save_and_open_again(self.home / "bare-two.pxl", slides=2)

        # A label made after the file was opened is asked about when the window closes, and the window stays.
        self.tap(SLIDES_BUTTON)
        self.see("the panel closed", lambda picture: not self.strips(picture, ORANGE))
        time.sleep(1)
        self.make_label()
        window = int(self.xdotool("search", "--onlyvisible", "--name", "Lumetras").split()[-1])
        desktop.ask_to_close(self.env["DISPLAY"], window)
        self.see("the question before closing", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.assertIsNone(self.program.poll())


def record_of(data):
    """Where a project file's record starts, and the record: it is deflated inside a zlib stream, behind three texts."""
    start = 0
    for _ in range(3):
        start += 2 + int.from_bytes(data[start : start + 2], "big")
    return start, zlib.decompressobj(-15).decompress(zlib.decompress(data[start:]))


def rewrite_lesson(source, target, old, new):
    """Writes the project file again with bytes of its record replaced by as many others."""
    data = source.read_bytes()
    start, record = record_of(data)
    assert len(old) == len(new) and old in record
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    target.write_bytes(data[:start] + zlib.compress(deflate.compress(record.replace(old, new)) + deflate.flush()))


class SlidesInPortuguese(Slides):
    language = "pt-br"


class SlidesInGerman(Slides):
    language = "de"


class SlidesInSpanish(Slides):
    language = "es"
