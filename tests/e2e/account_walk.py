"""Two programs signed in to one account, on one service, under a real mouse and keyboard: the first saves the atom's
lesson to the cloud with two slides; the second opens it from its files page, adds a third and saves it over the
stored one; the first, which still holds its own two, adds another and saves: it is told that the project changed
elsewhere since it was opened, and the stored copy stays the second's until it answers. Replacing it anyway then stores
its own; the stored copy is read back from the service's database after each step."""

import sqlite3
import subprocess

import desktop
import lesson_walk
import player_walk
import slides_walk

# In a window of 1024 x 700, the question that a copy changed elsewhere brings: a point near the top of its dialog,
# which the shorter question whether to replace the file leaves dimmed, and its button that replaces the stored copy
# anyway.
QUESTION_TOP, REPLACE_ANYWAY = (512, 232), (657, 444)
# The offer to save a project removed elsewhere as a new one: near the top of its dialog, and its yes.
GONE_TOP, GONE_YES = (512, 262), (360, 410)


class OneAccount(slides_walk.Slides):
    # The slides walk's own tests run there.
    test_captures_reorders_renames_deletes_and_shows_slides = None
    test_keeps_the_text_typed_into_each_slide_through_a_switch_the_show_and_a_save = None
    test_keeps_the_slides_through_a_failed_open_and_gives_a_lesson_without_slides_its_own = None

    def titled(self, name):
        return player_walk.Player.titled(self, name)

    def stored(self):
        """The service's copy of the one project: its revision and its file."""
        with sqlite3.connect(self.home / "service" / "service.sqlite") as store:
            rows = store.execute("SELECT revision, content FROM files WHERE kind = 'project'").fetchall()
        store.close()
        self.assertEqual(len(rows), 1)
        return rows[0]

    def add_slide(self, count):
        self.tap(slides_walk.ADD_BUTTON)
        self.see(f"slide {count}", lambda picture: self.thumbnails(picture) >= count)

    def save_to_the_cloud(self, what):
        self.press("ctrl+s")
        self.see(f"the save question {what}", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(player_walk.PROJECT_TO_THE_CLOUD)

    def start_second_program(self):
        """The same account on another computer: a program of its own, with a storage folder of its own."""
        first = self.env
        self.env = dict(first, XDG_DATA_HOME=str(self.home / "elsewhere"))
        self.second = self.launch(desktop.BIN / "lumetras-platform", stderr=subprocess.DEVNULL)
        self.env = first
        self.await_window()

    def test_a_save_over_a_copy_changed_elsewhere_asks_first_and_writes_nothing_before_the_answer(self):
        self.open_atom()
        self.tap(slides_walk.OPEN_BUTTON)
        self.see("the first slide", lambda picture: self.strips(picture, slides_walk.ORANGE) == 1)
        self.add_slide(2)
        self.save_to_the_cloud("of the first program")
        prompt = lambda p: self.at(p, player_walk.NAME_OK) != self.at(p, player_walk.PROJECT_TO_THE_CLOUD)
        self.see("the name prompt", prompt)
        self.type("Shared")
        self.tap(player_walk.NAME_OK)
        self.see("the first save", lambda _: self.titled("Shared"))
        revision, ours = self.stored()

        # Elsewhere: opened from the files page, a third slide, and saved over the stored copy.
        self.start_second_program()
        self.log_in_again()
        self.tap(player_walk.FILES)
        self.see("the files page elsewhere", lambda p: self.at(p, player_walk.FIRST_TILE) != self.at(p, (600, 400)))
        self.tap(player_walk.FIRST_TILE)
        self.see("the project elsewhere", lambda _: self.titled("Shared"), 90)
        self.tap(slides_walk.OPEN_BUTTON)
        self.see("its slides elsewhere", lambda picture: self.thumbnails(picture) >= 2)
        self.add_slide(3)
        self.save_to_the_cloud("elsewhere")
        self.click(self.see("the question whether to replace elsewhere", lambda p: p.patch(lesson_walk.AMBER, 1000)))
        self.see("the save elsewhere", lambda _: self.stored()[0] > revision)
        elsewhere, theirs = self.stored()
        self.assertNotEqual(theirs, ours)
        self.end(self.second)
        self.await_window()

        # Here, the first program still holds two slides: a third of its own, and a save that asks first.
        self.add_slide(3)
        self.save_to_the_cloud("here again")
        self.click(self.see("the question whether to replace here", lambda p: p.patch(lesson_walk.AMBER, 1000)))
        self.see(
            "the question of a copy changed elsewhere",
            lambda p: self.at(p, QUESTION_TOP) == lesson_walk.WHITE and self.at(p, REPLACE_ANYWAY) == lesson_walk.AMBER,
        )
        self.assertTrue(self.stored() == (elsewhere, theirs), "nothing is written while the question waits")

        # Replaced anyway, the stored copy is this program's.
        self.tap(REPLACE_ANYWAY)
        self.see("the save here", lambda _: self.stored()[0] > elsewhere)
        mine = self.stored()[1]
        self.assertNotEqual(mine, theirs)
        self.assertNotEqual(mine, ours)

        # Removed elsewhere: the service's reason, and the offer of a new project, which makes one.
        with sqlite3.connect(self.home / "service" / "service.sqlite") as store:
            store.execute("DELETE FROM files")
        store.close()
        self.add_slide(4)
        self.save_to_the_cloud("once removed")
        replace = self.see("the question whether to replace once removed", lambda p: p.patch(lesson_walk.AMBER, 1000))
        self.click(replace)
        offer = lambda p: self.at(p, GONE_TOP) == lesson_walk.WHITE and self.at(p, GONE_YES) == lesson_walk.AMBER
        self.see("the offer of a new project", offer)
        self.tap(GONE_YES)
        self.see("the name prompt once removed", prompt)
        self.type("Again")
        self.tap(player_walk.NAME_OK)
        self.see("the new project", lambda _: self.titled("Again"))
        self.assertNotEqual(self.stored()[1], mine, "a project of its own, with the fourth slide")
