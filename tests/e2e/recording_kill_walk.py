"""The platform edition killed at random moments of saving a recording of the sample lesson's atom on this machine.

Each run records a second or two of the atom with the recorder bar (the file menu's record entry, record, stop) and
saves the recording under a new name in the projects folder; a random moment after the file dialog closes, the program
is killed. Every file of the folder is then either one that an earlier run wrote, unchanged, or the new recording
whole, which is stored as a project is. The next run starts again and reaches the atom.

LUMETRAS_KILLS sets the number of kills (2 by default), and LUMETRAS_SEED repeats a walk: a failure names its seed.
"""

import time

import lesson_walk
import player_walk
import save_kill_walk

# The recording's save question has a box for whether others may edit it below its two buttons.
SAVE_LOCALLY = (511, 342)


class RecordingKills(save_kill_walk.Kills):
    name, extension = "orbit", "lpl"

    def save_as(self, path):
        self.tap(player_walk.FILE_MENU)
        entry = player_walk.RECORD_ENTRY
        self.see("the file menu", lambda picture: self.at(picture, (entry[0] + 110, entry[1])) == lesson_walk.WHITE)
        self.tap(entry)
        record, stop = player_walk.RECORD, player_walk.STOP
        self.see("the recorder bar", lambda picture: lesson_walk.is_red(self.at(picture, record)))
        self.tap(record)
        self.see("the recording", player_walk.Player.has_started_recording(self))
        time.sleep(self.random.uniform(0.5, 2))
        self.tap(stop)
        self.see("the recording stopped", lambda picture: lesson_walk.is_red(self.at(picture, record)))
        self.tap(player_walk.SAVE)
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(SAVE_LOCALLY)
        self.give_the_file_dialog(path)

    def after_saving(self):
        # The recorder bar stays with the saved recording until it is left.
        self.see("the recording saved", lambda picture: player_walk.Player.undimmed(self, picture))
        self.tap(player_walk.EXIT)
        self.see("the player bar", lambda picture: self.at(picture, player_walk.BAR_PROBE) == lesson_walk.WHITE)

    def test_every_kill_during_a_recordings_save_leaves_whole_files_and_a_program_that_starts(self):
        self.kill_during_saves()
