"""The platform edition killed at random moments of saving a drawing over the sample lesson's atom on this machine.

A drawing made over a module is kept as a picture: each run draws a pen stroke on the drawing overlay, takes a picture
of it with the menu bar's camera and saves the picture under a new name in the projects folder; a random moment after
the file dialog closes, the program is killed. Every file of the folder is then either one that an earlier run wrote,
unchanged, or the new picture whole: a JPEG whose segments and scan run to its end marker, which ends the file. The
next run starts again and reaches the atom.

LUMETRAS_KILLS sets the number of kills (2 by default), and LUMETRAS_SEED repeats a walk: a failure names its seed.
"""

import lesson_walk
import save_kill_walk
import slides_walk

# The menu bar's draw and camera buttons in a window of 1024 x 700, and the camera tool's button that takes the picture.
DRAW, CAMERA, TAKE = (844, 23), (896, 23), (511, 26)
# A point of the overlay's tool strip below its tools, and one that the camera tool's shade covers.
TOOL_STRIP, SHADED = (20, 650), (900, 600)
PEN_BLUE = 0x003569


def is_whole_jpeg(data):
    """Its start marker, segments that each fit, and scans whose data run to the end marker, which ends the file."""
    if not data.startswith(b"\xff\xd8"):
        return False
    position = 2
    while position + 2 <= len(data) and data[position] == 0xFF:
        marker = data[position + 1]
        if marker == 0xD9:
            return position + 2 == len(data)
        if position + 4 > len(data):
            return False
        position += 2 + int.from_bytes(data[position + 2 : position + 4], "big")
        if marker != 0xDA:
            continue
        # In a scan, a 0xFF byte is followed by 0 (a stuffed byte) or by a restart marker, until the next marker.
        while (position := data.find(b"\xff", position)) >= 0 and position + 1 < len(data):
            if data[position + 1] != 0 and not 0xD0 <= data[position + 1] <= 0xD7:
                break
            position += 2
        if position < 0:
            return False
    return False


class DrawingKills(save_kill_walk.Kills):
    name, extension = "drawing", "jpg"

    def is_whole(self, data):
        return is_whole_jpeg(data)

    def prepare(self):
        self.tap(DRAW)
        self.see("the overlay", lambda picture: self.at(picture, TOOL_STRIP) == lesson_walk.WHITE)

    def save_as(self, path):
        # A stroke across the sky above the atom, within the part of the window that the camera takes unless told
        # otherwise; each run's is another, so that a picture that replaces one differs from it.
        row, end = self.random.randrange(185, 250), self.random.randrange(600, 740)
        self.drag((300, row), (end, row))
        self.see("the stroke", lambda picture: self.at(picture, (500, row)) == PEN_BLUE)
        self.tap(CAMERA)
        self.see("the camera tool", lambda picture: max(lesson_walk.channels(self.at(picture, SHADED))) < 0x60)
        self.tap(TAKE)
        self.see("the save question", lambda picture: bool(picture.patch(lesson_walk.AMBER, 3000)))
        self.tap(slides_walk.SAVE_LOCALLY)
        self.give_the_file_dialog(path)

    def test_every_kill_during_a_drawings_save_leaves_whole_pictures_and_a_program_that_starts(self):
        self.kill_during_saves()
