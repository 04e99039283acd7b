"""The lesson player and recorder in the sample lesson "praxel" of the platform edition, under a real mouse and keyboard:
record five seconds of the atom while the camera turns and zooms, seek the recording to three moments and see what was
shown then, save it to the cloud; then, in the player's editing bar, delete a subtitle, add two with their texts,
shorten one by dragging its end, save the project, leave the module, open the project again from the files page and
see each caption at its time; then open the recording from the animations of the files page, lock the camera to the
recorded one and see the three moments again; in each of the four languages."""

import time

import desktop
import lesson_walk

# The file menu and its entry that starts the recorder, in a window of 1024 x 700.
FILE_MENU, RECORD_ENTRY = (77, 23), (120, 214)
# The recorder bar: record, stop (where pause is while recording), zoom in, save and exit; its time tracker's ends.
RECORD, STOP, ZOOM_IN, SAVE, EXIT = (211, 650), (255, 650), (681, 650), (96, 650), (928, 650)
RECORDER_TRACK = (85, 938, 616)
# The save question's cloud button, and the name prompt's OK.
TO_THE_CLOUD, NAME_OK = (511, 300), (415, 419)
# The player bar's edit button, and what the editing bar then shows: the subtitle button, the first subtitle's bar, the
# delete button of its editor, and the time tracker, whose first pixel is frame 0.
EDIT, ADD_SUBTITLE, FIRST_SUBTITLE, DELETE = (992, 677), (477, 650), (280, 595), (205, 528)
EDITING_TRACK = (74, 950, 616)
# The project's save question, the menu bar's back and files buttons, and the files page's first tile.
PROJECT_TO_THE_CLOUD, BACK, FILES, FIRST_TILE = (511, 326), (25, 23), (846, 23), (335, 230)
# The files page's animations tab, and a point on the sky of its first tile's picture.
ANIMATIONS_TAB, TILE_SKY = (441, 124), (242, 196)
# A point on the display tool's panel.
DISPLAY_TOOL = (990, 300)
# The player bar's time tracker, across the whole window, and its camera lock.
PLAYER_TRACK, PLAY, LOCK = (0, 1024, 649), (136, 677), (834, 677)
# The first of the choices that the lock offers above itself: the camera locked to the recorded one.
LOCKED_CHOICE = (834, 596)
# Where the view shows the atom, and the caption box's colour.
VIEW, CAPTION = (200, 150, 830, 500), 0x3B3D40
# A point on a button of the recorder bars that lies on the player bar's white.
BAR_PROBE = (636, 662)
# A row through the player's caption box, above its text.
CAPTION_ROW = 575
# A point on the sky, which a dialog or the busy overlay dims.
SKY = (700, 100)
# The atom's lesson is 60 frames long.
FRAMES = 60


class Player(lesson_walk.Lessons):
    # The lesson walk's own tests run there.
    test_chooses_the_atom_and_selects_lets_go_and_fits_its_nucleus = None
    test_a_drag_over_the_atom_with_its_labels_shown_turns_the_camera = None
    test_makes_a_label_by_dragging_that_outlasts_a_switch_of_models = None

    def open_atom(self):
        self.log_in()
        self.open_the_atoms_page()
        self.see(
            "the atom",
            lambda p: lesson_walk.is_red(self.at(p, lesson_walk.NUCLEUS))
            and self.at(p, lesson_walk.MIDDLE_SHELL) == lesson_walk.SHELL_BLUE,
        )

    def view(self, picture):
        """The atom's pixels, one in four each way."""
        left, top, right, bottom = VIEW
        x, y = self.window[:2]
        return [picture.at(x + dx, y + dy) for dy in range(top, bottom, 4) for dx in range(left, right, 4)]

    @staticmethod
    def likeness(one, other):
        return sum(a == b for a, b in zip(one, other)) / len(one)

    def caption_width(self, picture, row):
        """The width of the caption box across that row of the window, 0 without one."""
        x, y = self.window[:2]
        near = lambda color: all(abs(a - b) <= 4 for a, b in zip(lesson_walk.channels(color), lesson_walk.channels(CAPTION)))
        return sum(near(picture.at(x + dx, y + row)) for dx in range(150, 874))

    def editor_open(self, picture):
        """Whether the subtitle editor shows, by the red of its delete button."""
        x, y = DELETE
        return self.count(picture, lesson_walk.is_red, (x - 12, y - 12, x + 12, y + 12)) > 5

    def recording(self, picture):
        """Whether the record button shows red across, as while recording, rather than its red dot alone; a few
        pixels either way of where the bar puts it still count."""
        x, y = RECORD
        return self.count(picture, lesson_walk.is_red, (x - 16, y - 16, x + 16, y + 16)) > 150

    def has_started_recording(self):
        """A look for `see`. The pause button that takes the record button's place blinks twice a second while it
        records, which two pictures running may catch in different phases: once it has shown red across, the
        recording runs."""
        seen = []

        def look(picture):
            seen.append(Player.recording(self, picture))
            return any(seen)

        return look

    def undimmed(self, picture):
        """No dialog dims the sky."""
        return min(lesson_walk.channels(self.at(picture, SKY))) > 0xC0

    def titled(self, name):
        """Whether the window's title names that project, as it does once a save of it has ended."""
        return bool(self.xdotool("search", "--name", f" : {name}$"))

    def seek(self, track, share):
        left, right, row = track
        self.tap((round(left + (right - left) * share), row))

    def turn(self, before):
        """Turns the camera by a drag across the view, as a hand does, until the view has changed."""
        x, y = self.window[:2]
        for _ in range(3):
            self.xdotool("mousemove", x + 560, y + 250, "mousedown", 1)
            for step in range(1, 11):
                self.xdotool("mousemove", x + 560 + 15 * step, y + 250 + 3 * step)
                time.sleep(0.03)
            self.xdotool("mouseup", 1)
            self.xdotool(*lesson_walk.AWAY)
            time.sleep(0.5)
            if self.likeness(self.view(desktop.Picture(self.home / "Xvfb_screen0")), before) < 0.9:
                return
        self.fail("the drag did not turn the camera")

    def moment(self, number):
        """What the view shows now, once it keeps still, and a time in the middle of a second for which it stays so:
        on a busy machine the recorder's frames come unevenly, and a seek by share of the length lands near, not on,
        the moment."""
        self.see(f"moment {number} recorded", lambda p: tuple(self.view(p)))
        settled = time.monotonic()
        time.sleep(1)
        return self.view(self.last), settled + 0.5

    def test_records_seeks_and_saves_then_edits_subtitles_that_come_back(self):
        self.open_atom()

        # Record: the first moment as the atom came, the second after a turn, the third after three zoom steps.
        self.tap(FILE_MENU)
        self.see("the file menu", lambda p: self.at(p, (RECORD_ENTRY[0] + 110, RECORD_ENTRY[1])) == 0xFFFFFF)
        self.tap(RECORD_ENTRY)
        # The take keeps none of the lesson's labels, so none of them shows while it records.
        labels = lambda picture: self.dark_pixels(picture, *lesson_walk.LABEL_TEXT)
        self.see("the recorder bar", lambda p: lesson_walk.is_red(self.at(p, RECORD)) and not labels(p))
        self.tap(RECORD)
        started = time.monotonic()
        self.see("the recording", self.has_started_recording())
        moments = [self.moment(1)]
        self.turn(moments[0][0])
        moments.append(self.moment(2))
        for _ in range(3):
            self.tap(ZOOM_IN)
        moments.append(self.moment(3))
        self.assertLess(self.likeness(moments[0][0], moments[1][0]), 0.9, "the turn changed the view")
        self.assertLess(self.likeness(moments[1][0], moments[2][0]), 0.9, "the zoom changed the view")
        time.sleep(max(0, started + 5 - time.monotonic()))
        self.tap(STOP)
        length = time.monotonic() - started
        self.see("the recording stopped", lambda p: lesson_walk.is_red(self.at(p, RECORD)))

        # Each moment, sought on the recorder's track, shows again as it was shown.
        for number, (shown, when) in enumerate(moments, 1):
            self.seek(RECORDER_TRACK, (when - started) / length)
            self.see(f"moment {number} played back", lambda p: self.likeness(self.view(p), shown) > 0.97)

        # Saved once the title names the recording and the sky is as it was before, with no busy overlay left fading
        # out over it, which on a busy machine takes a while of its own and would take the tap on Exit.
        sky = self.at(self.last, SKY)
        self.tap(SAVE)
        self.see("the save question", lambda p: bool(p.patch(lesson_walk.AMBER, 3000)))
        self.tap(TO_THE_CLOUD)
        self.see("the name prompt", lambda p: self.at(p, NAME_OK) != self.at(p, TO_THE_CLOUD))
        self.type("Orbit")
        self.tap(NAME_OK)
        self.see("the recording saved", lambda p: self.at(p, SKY) == sky and self.titled("Orbit"))
        self.tap(EXIT)
        # The lesson comes back under its own name rather than the take's.
        lesson = lambda: bool(self.xdotool("search", "--name", lesson_walk.TITLE))
        self.see("the player bar", lambda p: self.at(p, BAR_PROBE) == 0xFFFFFF and lesson())

        # The editing bar: the first subtitle goes, and two new ones take its place, the first shortened by its end.
        self.tap(EDIT)
        self.see("the editing bar", lambda p: self.at(p, FIRST_SUBTITLE) == 0x007399)
        self.tap(FIRST_SUBTITLE)
        self.see("the subtitle editor", self.editor_open)
        self.tap(DELETE)
        self.see("the subtitle deleted", lambda p: self.at(p, FIRST_SUBTITLE) != 0x007399)
        self.seek(EDITING_TRACK, 0)
        self.tap(ADD_SUBTITLE)
        self.see("the first new subtitle", self.editor_open)
        self.type("First words")
        # It runs to the next subtitle, at frame 36; its end is dragged back to frame 12.
        end = lambda frame: (round(EDITING_TRACK[0] + (EDITING_TRACK[1] - EDITING_TRACK[0]) * frame / FRAMES), 572)
        self.drag(end(35), end(12), steps=10)
        self.seek(EDITING_TRACK, 27 / FRAMES)
        self.tap(ADD_SUBTITLE)
        self.see("the second new subtitle", self.editor_open)
        self.type("Second words")
        # A tap beside the editor closes it.
        self.tap((700, 150))
        self.see("the editor closed", lambda p: not self.editor_open(p))

        sky = self.at(self.last, SKY)
        self.press("ctrl+s")
        self.see("the project's save question", lambda p: bool(p.patch(lesson_walk.AMBER, 3000)))
        self.tap(PROJECT_TO_THE_CLOUD)
        self.see("the project's name prompt", lambda p: self.at(p, NAME_OK) != self.at(p, PROJECT_TO_THE_CLOUD))
        self.type("Words")
        self.tap(NAME_OK)
        self.see("the project saved", lambda p: self.at(p, SKY) == sky and self.titled("Words"))

        # Left, and opened again from the files page: each caption at its time, and none between them.
        self.tap(BACK)
        self.see("the apps page", lambda p: self.first(p, lesson_walk.SHELL_BLUE, 60))
        self.tap(FILES)
        self.see("the files page", lambda p: self.at(p, FIRST_TILE) not in (self.at(p, (600, 400)),))
        self.tap(FIRST_TILE)
        self.see("the project again", lambda p: self.at(p, BAR_PROBE) == 0xFFFFFF, 90)
        self.seek(PLAYER_TRACK, 6.5 / FRAMES)
        first = self.see("the first caption", lambda p: self.caption_width(p, CAPTION_ROW))
        self.seek(PLAYER_TRACK, 19.5 / FRAMES)
        self.see("no caption between the two", lambda p: not self.caption_width(p, CAPTION_ROW))
        self.seek(PLAYER_TRACK, 27.5 / FRAMES)
        second = self.see("the second caption", lambda p: self.caption_width(p, CAPTION_ROW))
        self.assertGreater(second, first, "the second text is the longer")

        # The recording, opened from the animations of the files page, which the module goes back to: with the camera
        # locked to the recorded one, each moment shows as it was shown while recording.
        self.tap(BACK)
        self.see("the files page again", lambda p: self.at(p, ANIMATIONS_TAB) != self.at(p, (600, 400)))
        self.tap(ANIMATIONS_TAB)
        self.see("the recording's tile", lambda p: min(lesson_walk.channels(self.at(p, TILE_SKY))) > 0xC0)
        self.tap(FIRST_TILE)
        # A recording has no element structure, so the display tool goes.
        self.see("the recording in the player", lambda p: self.at(p, DISPLAY_TOOL) != 0xFFFFFF and self.undimmed(p), 90)
        self.tap(LOCK)
        self.see("the camera's choices", lambda p: self.at(p, LOCKED_CHOICE) == 0xFFFFFF)
        self.tap(LOCKED_CHOICE)
        self.see("the camera locked", lambda p: self.at(p, LOCKED_CHOICE) != 0xFFFFFF)
        for number, (shown, when) in enumerate(moments, 1):
            self.seek(PLAYER_TRACK, (when - started) / length)
            self.see(f"moment {number} in the player", lambda p: self.likeness(self.view(p), shown) > 0.97)
        # Played from the first moment, the locked camera turns as it turned while recording.
        first, when = moments[0]
        self.seek(PLAYER_TRACK, (when - started) / length)
        self.see("moment 1 again", lambda p: self.likeness(self.view(p), first) > 0.97)
        self.tap(PLAY)
        self.see("the recording playing", lambda p: self.likeness(self.view(p), first) < 0.9)

class PlayerInPortuguese(Player):
    language = "pt-br"


class PlayerInGerman(Player):
    language = "de"


class PlayerInSpanish(Player):
    language = "es"
