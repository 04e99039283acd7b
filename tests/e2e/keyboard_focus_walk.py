"""The periodic table by keyboard alone, with the screen reader on and its speech noted by a stand-in for the speech
program. A teacher picks an element and then changes the layout, the filter and the scale, opens a side tab over an
element's information and goes round with Tab, chooses in each drop-down, and resizes the window: the focus stays where
they left it, Tab reaches nothing that the side panel covers, and every control and every choice is said."""

import os
import pathlib
import subprocess
import time

import desktop

HINT = "Use the arrow keys to move through the list."
BACK_TO_TABS = [("shift+Tab", ["Order, Atomic Number, drop-down list"]), ("shift+Tab", ["About the table, tab"])]


def pick(element, *back):
    """From a control of the table tab, back past the controls said in `back` to the element list's tab, over to the
    list, where Down picks the next element, and back to the table tab."""
    return [
        *[("shift+Tab", [said]) for said in back],
        ("shift+Tab", ["Element list, tab"]),
        ("space", []),
        ("Tab", ["Table settings, tab"]),
        ("Tab", ["About the table, tab"]),
        ("Tab", ["Order, Atomic Number, drop-down list"]),
        ("Tab", ["Element list, list", HINT]),
        ("Down", [element]),
        *BACK_TO_TABS,
        ("shift+Tab", ["Table settings, tab"]),
        ("space", []),
        ("Tab", ["About the table, tab"]),
    ]


# Each key, and what the reader says after it.
TOUR = [
    ("F10", ["Screen reader on"]),
    ("Tab", ["Element list, tab"]),
    ("space", []),
    ("Tab", ["Table settings, tab"]),
    ("Tab", ["About the table, tab"]),
    # The order: the drop-down by its name and value, its list by its name, the choice as it is made.
    ("Tab", ["Order, Atomic Number, drop-down list"]),
    ("space", ["Order, list", HINT]),
    ("Down", ["Name"]),
    ("Up", ["Atomic Number"]),
    # The list closes, and the reader says where the focus comes back.
    ("space", ["Order, Atomic Number, drop-down list"]),
    ("Tab", ["Element list, list", HINT]),
    ("Down", ["Hydrogen"]),
    *BACK_TO_TABS,
    ("shift+Tab", ["Table settings, tab"]),
    ("space", []),
    ("Tab", ["About the table, tab"]),
    # The layout, with hydrogen picked: the table tab stays, and the focus on the drop-down.
    ("Tab", ["Layout, Standard, drop-down list"]),
    ("space", ["Layout, list", HINT]),
    ("Down", ["Extended"]),
    ("space", ["Layout, Extended, drop-down list"]),
    ("Tab", ["Category, All, drop-down list"]),
    ("shift+Tab", ["Layout, Extended, drop-down list"]),
    # The filter, with an element picked.
    *pick("Hydrogen", "About the table, tab", "Table settings, tab"),
    ("Tab", ["Layout, Extended, drop-down list"]),
    ("Tab", ["Category, All, drop-down list"]),
    ("space", ["Category, list", HINT]),
    ("Down", ["Actinides"]),
    ("space", ["Category, Actinides, drop-down list"]),
    ("Tab", ["Properties, None, drop-down list"]),
    ("shift+Tab", ["Category, Actinides, drop-down list"]),
    # The scale, with an element picked.
    *pick("Actinium", "Layout, Extended, drop-down list", "About the table, tab", "Table settings, tab"),
    ("Tab", ["Layout, Extended, drop-down list"]),
    ("Tab", ["Category, Actinides, drop-down list"]),
    ("Tab", ["Properties, None, drop-down list"]),
    ("space", ["Properties, list", HINT]),
    ("Down", ["1st ionization energy"]),
    ("space", ["Properties, 1st ionization energy, drop-down list"]),
    ("shift+Tab", ["Category, Actinides, drop-down list"]),
    ("Tab", ["Properties, 1st ionization energy, drop-down list"]),
    # An element's information, and the table tab over it: Tab goes round what shows.
    *pick(
        "Actinium",
        "Category, Actinides, drop-down list",
        "Layout, Extended, drop-down list",
        "About the table, tab",
        "Table settings, tab",
    ),
    ("Tab", ["Layout, Extended, drop-down list"]),
    ("Tab", ["Category, Actinides, drop-down list"]),
    ("Tab", ["Properties, 1st ionization energy, drop-down list"]),
    ("Tab", ["Element information, button"]),
    # The callout's button goes with the callout, and the panel takes the focus.
    ("space", ["Actinium", "Properties, list", HINT]),
    ("Tab", ["Wikipedia, link"]),
    ("Tab", ["Close, button"]),
    ("Tab", ["Electron shells, button"]),
    ("Tab", ["Previous element, button"]),
    ("Tab", ["Next element, button"]),
    ("Tab", ["Element list, tab"]),
    ("Tab", ["Table settings, tab"]),
    ("space", []),
    ("Tab", ["About the table, tab"]),
    ("Tab", ["Layout, Extended, drop-down list"]),
    ("Tab", ["Category, Actinides, drop-down list"]),
    ("Tab", ["Properties, 1st ionization energy, drop-down list"]),
    # Of the panel's controls, those that the side panel covers only in part, but neither Close nor Next.
    ("Tab", ["Properties, list", HINT]),
    ("Tab", ["Wikipedia, link"]),
    ("Tab", ["Electron shells, button"]),
    ("Tab", ["Previous element, button"]),
    ("Tab", ["Element list, tab"]),
    ("Tab", ["Table settings, tab"]),
    # The side panel closes, and the panel's buttons show again.
    ("Escape", []),
    ("shift+Tab", ["Element list, tab"]),
    ("shift+Tab", ["Next element, button"]),
    ("space", ["Thorium", "Next element, button"]),
    # The window grows with the focus on the next button: the new panel's takes it, and the reader says so.
    ("resize", ["Next element, button"]),
    ("space", ["Protactinium", "Next element, button"]),
    ("shift+Tab", ["Previous element, button"]),
    # The link in the description of the table.
    ("Tab", ["Next element, button"]),
    ("Tab", ["Element list, tab"]),
    ("Tab", ["Table settings, tab"]),
    ("Tab", ["About the table, tab"]),
    ("space", []),
    ("Tab", ["IUPAC, link"]),
]

GROWN = (1280, 800)


class KeyboardFocus(desktop.Walk):
    maxDiff = None

    def shot(self, name):
        if folder := os.environ.get("LUMETRAS_SHOTS"):
            desktop.Picture(self.home / "Xvfb_screen0").save(pathlib.Path(folder) / f"keyboard-{name}.png")

    def test_the_focus_stays_where_the_teacher_left_it_and_every_control_is_said(self):
        log = self.record_speech()
        self.launch(desktop.BIN / "lumetras-table", stderr=subprocess.DEVNULL)
        self.await_window()
        window = self.xdotool("search", "--onlyvisible", "--name", ".").split()[-1]
        self.wait("the table", lambda picture: not picture.patch(desktop.PROGRESS_BAR, 2000) and "no bar", seconds=120)
        # The table flies in after the splash has gone.
        time.sleep(4)
        self.xdotool("mousemove", 5, 5)

        heard = []
        for key, _ in TOUR:
            said = len(log.read_text().splitlines())
            if key == "resize":
                self.xdotool("windowsize", window, *GROWN)
                time.sleep(4)
            else:
                self.press(key)
                # The reader waits for the focus to rest, and a pick moves the camera first.
                time.sleep(2.5)
            heard.append((key, [line.split(" -- ", 1)[-1] for line in log.read_text().splitlines()[said:]]))
            if heard[-1][1][-1:] in (["Layout, list"], ["Properties, list"]):
                self.shot(heard[-1][1][-1].split(",")[0].lower() + "-" + str(len(heard)))
        self.shot("end")
        self.assertEqual(heard, TOUR)
