"""The road of a take in the sample lesson "praxel" of the platform edition, under a real mouse and keyboard: play the
atom's lesson slowed down and record it until it has ended, see the recorder show the electron at different places
along the take, close the recorder and keep the take in the cloud; then find it among the animations of the files page,
open it, see two of those moments again with the camera locked to the recorded one, and see the electron go from the
earlier one to the take's end when it plays."""

import time

import desktop
import lesson_walk
import player_walk
from player_walk import BACK, EXIT, FILE_MENU, FILES, LOCK, LOCKED_CHOICE, NAME_OK, PLAY, PLAYER_TRACK, RECORD
from player_walk import ANIMATIONS_TAB, FIRST_TILE, RECORD_ENTRY, RECORDER_TRACK, STOP, TILE_SKY, TO_THE_CLOUD

# The player bar's button that slows the lesson down; the close question's Yes; a point on the save question's cancel
# button, beside its text.
SLOWER, CLOSE_YES, SAVE_CANCEL = (356, 676), (564, 388), (440, 452)
# How long the electron must keep its place for the lesson to have ended: longer than the lesson's still stretch at a
# quarter of its speed.
ENDED_SECONDS = 6
# Where the recorder's track is sought for moments of the take, as shares of its length. The take ends on the lesson's
# last pose, which it holds a while, so its end is one moment; the other is the first one at which the electron stood
# elsewhere, which the player is to show on the path between the places of the shares around it, as the two tracks
# lead to frames a little apart.
SHARES = (0.02, 0.04, 0.06, 0.08, 0.1, 0.12, 0.14, 0.16, 0.18, 0.2, 0.25, 0.3, 0.9, 0.999)

def is_electron(color):
    red, green, blue = lesson_walk.channels(color)
    return red > 200 and green > 150 and blue < 80


class Takes(player_walk.Player):
    # The player walk's own test runs there.
    test_records_seeks_and_saves_then_edits_subtitles_that_come_back = None

    def electron(self, picture):
        """Where the electron shows in the view: the middle of its pixels, or None while it is hidden."""
        left, top, right, bottom = player_walk.VIEW
        x, y = self.window[:2]
        points = [
            (dx, dy)
            for dy in range(top, bottom, 2)
            for dx in range(left, right, 2)
            if is_electron(picture.at(x + dx, y + dy))
        ]
        if len(points) < 10:
            return None
        return (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))

    @staticmethod
    def near(one, other, pixels=6):
        return one and other and abs(one[0] - other[0]) <= pixels and abs(one[1] - other[1]) <= pixels

    @staticmethod
    def between(place, places, pixels=12):
        """Whether the place lies in the box around those places, as a place on the path between them does."""
        return place and all(
            min(p[axis] for p in places) - pixels <= place[axis] <= max(p[axis] for p in places) + pixels
            for axis in (0, 1)
        )

    def still(self, what):
        """The view once it keeps still, and the electron's place in it."""
        self.see(what, lambda p: tuple(self.view(p)))
        return self.view(self.last), self.electron(self.last)

    def wait_for_the_lesson_to_end(self):
        """Until the electron has kept one place for a while, after it has moved."""
        places, kept_since = [], None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            place = self.electron(desktop.Picture(self.home / "Xvfb_screen0"))
            if places and place and self.near(place, places[-1], 1):
                kept_since = kept_since or time.monotonic()
                if time.monotonic() - kept_since > ENDED_SECONDS and any(
                    not self.near(place, other) for other in places if other
                ):
                    return
            else:
                kept_since = None
            places.append(place)
            time.sleep(0.25)
        self.fail(f"the lesson did not end: {places[-8:]}")

    def test_a_kept_take_plays_every_recorded_motion_again(self):
        self.open_atom()
        resting = self.electron(self.last)
        # At a quarter of its speed the lesson of two seconds lasts eight, so it plays on well into the recording.
        self.tap(SLOWER)
        self.tap(SLOWER)
        self.tap(PLAY)
        self.see("the lesson playing", lambda p: self.electron(p) and not self.near(self.electron(p), resting), 10)
        self.tap(FILE_MENU)
        self.see("the file menu", lambda p: self.at(p, (RECORD_ENTRY[0] + 110, RECORD_ENTRY[1])) == 0xFFFFFF)
        self.tap(RECORD_ENTRY)
        self.see("the recorder bar", lambda p: lesson_walk.is_red(self.at(p, RECORD)))
        self.tap(RECORD)
        self.see("the recording", self.has_started_recording())
        self.wait_for_the_lesson_to_end()
        self.tap(STOP)
        self.see("the recording stopped", lambda p: lesson_walk.is_red(self.at(p, RECORD)))

        # The lesson has ended, so what the recorder shows now is the take alone: the electron goes round.
        seen = []
        for share in SHARES:
            self.seek(RECORDER_TRACK, share)
            view, electron = self.still(f"the recorder at {share}")
            seen.append((share, view, electron))
        places = [electron for _, _, electron in seen]
        end_view, end = seen[-1][1], places[-1]
        self.assertTrue(end and self.near(places[-2], end), f"the take ends on the lesson's last pose: {places}")
        earlier = [index for index in range(len(seen) - 2) if places[index] and not self.near(places[index], end)]
        self.assertTrue(earlier, f"the electron stood elsewhere before: {places}")
        share = SHARES[earlier[0]]
        path = [place for place in places[max(earlier[0] - 1, 0) : earlier[0] + 2] if place]
        self.assertLess(self.likeness(seen[earlier[0]][1], end_view), 0.99, "the take moves")

        # Closed with a Yes, it goes to the cloud under a name.
        self.tap(EXIT)
        self.see("the close question", lambda p: bool(p.patch(lesson_walk.AMBER, 3000)))
        self.tap(CLOSE_YES)
        self.see("the save question", lambda p: lesson_walk.is_red(self.at(p, SAVE_CANCEL)))
        self.tap(TO_THE_CLOUD)
        self.see("the name prompt", lambda p: self.at(p, NAME_OK) != self.at(p, TO_THE_CLOUD))
        self.type("Orbit")
        self.tap(NAME_OK)
        self.see("the player bar", lambda p: self.at(p, player_walk.BAR_PROBE) == 0xFFFFFF and self.undimmed(p))

        # Among the animations of the files page.
        self.tap(BACK)
        self.see("the apps page", lambda p: self.first(p, lesson_walk.SHELL_BLUE, 60))
        self.tap(FILES)
        self.see("the files page", lambda p: self.at(p, ANIMATIONS_TAB) != self.at(p, (600, 400)))
        self.tap(ANIMATIONS_TAB)
        self.see("the take's tile", lambda p: min(lesson_walk.channels(self.at(p, TILE_SKY))) > 0xC0)
        self.tap(FIRST_TILE)
        self.see("the take in the player", lambda p: self.at(p, player_walk.BAR_PROBE) == 0xFFFFFF and self.undimmed(p), 90)

        # Locked to the recorded camera, the moments show as the recorder showed them.
        self.tap(LOCK)
        self.see("the camera's choices", lambda p: self.at(p, LOCKED_CHOICE) == 0xFFFFFF)
        self.tap(LOCKED_CHOICE)
        self.see("the camera locked", lambda p: self.at(p, LOCKED_CHOICE) != 0xFFFFFF)
        self.seek(PLAYER_TRACK, SHARES[-1])
        self.see("the end in the player",
                 lambda p: self.near(self.electron(p), end) and self.likeness(self.view(p), end_view) > 0.97)
        self.seek(PLAYER_TRACK, share)
        self.see("the earlier moment in the player", lambda p: self.between(self.electron(p), path))

        # Played from there, the electron goes on to where the take ends.
        self.tap(PLAY)
        self.see("the take playing", lambda p: self.near(self.electron(p), end), seconds=20)
