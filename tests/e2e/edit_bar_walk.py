"""The atom's labels in the sample lesson "praxel" of the platform edition, under a real mouse and keyboard, from the
edit bar as from the player: the edit bar's label button switches them off and a project opened by Ctrl+O brings them
back; saved with the edit bar up and opened again in a new run, from the player and from the edit bar, the lesson shows
them."""

import time

import lesson_walk
import slides_walk

# The edit bar's label button.
EDIT_BAR_LABELS = (521, 648)


class EditBarLabels(slides_walk.Slides):
    # The slides walk's own tests run there.
    test_captures_reorders_renames_deletes_and_shows_slides = None
    test_keeps_the_text_typed_into_each_slide_through_a_switch_the_show_and_a_save = None
    test_keeps_the_slides_through_a_failed_open_and_gives_a_lesson_without_slides_its_own = None

    def labels_shown(self, picture):
        return self.dark_pixels(picture, *lesson_walk.LABEL_TEXT) > 0

    def to_edit_bar(self):
        self.tap(lesson_walk.EDIT_MODE)
        self.see("the edit bar", self.in_edit_mode)
        time.sleep(1)

    def labels_off_in_the_edit_bar(self):
        self.tap(EDIT_BAR_LABELS)
        self.see("the labels off in the edit bar", lambda p: self.in_edit_mode(p) and not self.labels_shown(p))

    def test_the_labels_of_a_lesson_saved_and_opened_from_the_edit_bar_show_again(self):
        self.open_atom()
        self.see("the atom with its labels", self.labels_shown)
        self.to_edit_bar()
        self.see("the labels in the edit bar", lambda p: self.in_edit_mode(p) and self.labels_shown(p))
        path = self.home / "labels-from-the-edit-bar.pxl"
        self.save_as(path)
        self.see("the lesson saved from the edit bar", lambda p: path.exists() and self.in_edit_mode(p))

        # Opened by Ctrl+O with the edit bar up and its labels off, the lesson shows the labels that it was saved with,
        # and the edit bar's button and then the player's say so.
        self.labels_off_in_the_edit_bar()
        self.open_file(path)
        self.see("the labels opened in the edit bar", lambda p: self.in_edit_mode(p) and self.labels_shown(p), 90)
        self.leave_edit_mode()
        self.see("the labels in the player", self.labels_shown)
        # The file says that its labels are on.
        _, record = slides_walk.record_of(path.read_bytes())
        self.assertTrue(b'"isLabelModeOn":true' in record, "the file's display state holds the labels on")

        # In a new run, opened from the player with its labels off, and from the edit bar with its labels off.
        self.start_again()
        self.tap(lesson_walk.LABELS_TOGGLE)
        self.see("the labels off in the new run", lambda p: not self.labels_shown(p))
        self.open_file(path)
        self.see("the labels opened in a new run", self.labels_shown, 90)
        self.to_edit_bar()
        self.labels_off_in_the_edit_bar()
        self.open_file(path)
        self.see("the labels opened in the edit bar in a new run", lambda p: self.in_edit_mode(p) and self.labels_shown(p), 90)
