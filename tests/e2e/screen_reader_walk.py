"""The periodic table by keyboard alone with the screen reader on, in English and German. A stand-in for the speech
program on the PATH notes what it is asked to say; each step of the tour must have been said, once."""

import os
import subprocess
import time

import desktop

# Each key, and what the reader says after it, one line for each thing said; an empty text for nothing.
TOUR = {
    "en": [
        ("F10", "Screen reader on"),
        ("Tab", "Element list, tab"),
        ("space", ""),
        ("Tab", "Table settings, tab"),
        ("Tab", "About the table, tab"),
        ("Tab", "Order, Atomic Number, drop-down list"),
        ("Tab", "Element list, list\nUse the arrow keys to move through the list."),
        ("Down", "Hydrogen"),
        ("Down", "Helium"),
        ("Tab", "Element information, button"),
        # The callout's button goes with the callout, and the panel takes the focus.
        ("space", "Helium\nProperties, list\nUse the arrow keys to move through the list."),
        ("Tab", "Wikipedia, link"),
        ("Tab", "Close, button"),
        ("Tab", "Electron shells, button"),
        ("Tab", "Previous element, button"),
        ("space", "Hydrogen\nPrevious element, button"),
        ("Tab", "Next element, button"),
        ("space", "Helium\nNext element, button"),
    ],
    "de": [
        ("F10", "Vorlesefunktion eingeschaltet"),
        ("Tab", "Elementliste, Registerkarte"),
        ("space", ""),
        ("Tab", "Tabelleneinstellungen, Registerkarte"),
        ("Tab", "Über das Periodensystem, Registerkarte"),
        ("Tab", "Ordnung, Ordnungszahl, Aufklappliste"),
        ("Tab", "Elementliste, Liste\nMit den Pfeiltasten bewegen Sie sich durch die Liste."),
        ("Down", "Wasserstoff"),
        ("Down", "Helium"),
        ("Tab", "Elementinformationen, Schaltfläche"),
        ("space", "Helium\nEigenschaften, Liste\nMit den Pfeiltasten bewegen Sie sich durch die Liste."),
        ("Tab", "Wikipedia, Link"),
        ("Tab", "Schließen, Schaltfläche"),
        ("Tab", "Elektronenschalen, Schaltfläche"),
        ("Tab", "Vorheriges Element, Schaltfläche"),
        ("space", "Wasserstoff\nVorheriges Element, Schaltfläche"),
        ("Tab", "Nächstes Element, Schaltfläche"),
        ("space", "Helium\nNächstes Element, Schaltfläche"),
    ],
}


class ScreenReader(desktop.Walk):
    maxDiff = None

    def tour(self, language):
        log = self.record_speech()
        self.env.update(LANGUAGE=language)
        self.launch(desktop.BIN / "lumetras-table", stderr=subprocess.DEVNULL)
        self.await_window()
        self.wait("the table", lambda picture: not picture.patch(desktop.PROGRESS_BAR, 2000) and "no bar", seconds=120)
        # The table flies in after the splash has gone.
        time.sleep(4)

        heard = []
        for key, expected in TOUR[language]:
            said = len(log.read_text().splitlines())
            self.press(key)
            # The reader waits for the focus to rest, and a pick moves the camera first.
            time.sleep(2.5)
            lines = log.read_text().splitlines()[said:]
            heard.append((key, [line.split(" -- ", 1)[-1] for line in lines]))
        if folder := os.environ.get("LUMETRAS_SHOTS"):
            (desktop.pathlib.Path(folder) / f"speech-{language}.txt").write_text(log.read_text())
        self.assertEqual(heard, [(key, text.splitlines()) for key, text in TOUR[language]])
        # Every text in the interface's language, and with its voice.
        voice = {"en": "-v en-us", "de": "-v de"}[language]
        self.assertTrue(all(voice in line for line in log.read_text().splitlines()), log.read_text())

    def test_english(self):
        self.tour("en")

    def test_german(self):
        self.tour("de")
