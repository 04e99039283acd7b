"""The periodic table by keyboard alone with the screen reader on, where something stands over the window or closes:
the information panel takes the focus from the callout, says where it rests as it turns to the next element, reaches its
encyclopaedia link and opens it, and gives the focus back when it closes; the screenshot frame keeps the keys to its own
buttons, says itself when it opens, and one Escape closes it alone and gives the focus back. In English and German."""

import subprocess
import time

import desktop

# Each key, and what the reader says after it; the texts of the two languages.
TEXTS = {
    "en": {
        "on": "Screen reader on",
        "tab": "Element list, tab",
        "settings": "Table settings, tab",
        "about": "About the table, tab",
        "order": "Order, Atomic Number, drop-down list",
        "hint": "Use the arrow keys to move through the list.",
        "list": "Element list, list",
        "info": "Element information, button",
        "properties": "Properties, list",
        "link": "Wikipedia, link",
        "close": "Close, button",
        "atom": "Electron shells, button",
        "previous": "Previous element, button",
        "next": "Next element, button",
        "tool": "Screenshot, dialog. Take the picture, button",
        "take": "Take the picture, button",
        "leave": "Close the screenshot, button",
        "elements": ["Hydrogen", "Helium"],
    },
    "de": {
        "on": "Vorlesefunktion eingeschaltet",
        "tab": "Elementliste, Registerkarte",
        "settings": "Tabelleneinstellungen, Registerkarte",
        "about": "Über das Periodensystem, Registerkarte",
        "order": "Ordnung, Ordnungszahl, Aufklappliste",
        "hint": "Mit den Pfeiltasten bewegen Sie sich durch die Liste.",
        "list": "Elementliste, Liste",
        "info": "Elementinformationen, Schaltfläche",
        "properties": "Eigenschaften, Liste",
        "link": "Wikipedia, Link",
        "close": "Schließen, Schaltfläche",
        "atom": "Elektronenschalen, Schaltfläche",
        "previous": "Vorheriges Element, Schaltfläche",
        "next": "Nächstes Element, Schaltfläche",
        "tool": "Bildschirmfoto, Dialog. Foto aufnehmen, Schaltfläche",
        "take": "Foto aufnehmen, Schaltfläche",
        "leave": "Bildschirmfoto schließen, Schaltfläche",
        "elements": ["Wasserstoff", "Helium"],
    },
}


def tour(said):
    hydrogen, helium = said["elements"]
    return [
        ("F10", [said["on"]]),
        ("Tab", [said["tab"]]),
        ("space", []),
        ("Tab", [said["settings"]]),
        ("Tab", [said["about"]]),
        ("Tab", [said["order"]]),
        ("Tab", [said["list"], said["hint"]]),
        ("Down", [hydrogen]),
        ("Tab", [said["info"]]),
        # The callout's button goes with the callout, and the panel takes the focus.
        ("space", [hydrogen, said["properties"], said["hint"]]),
        ("Tab", [said["link"]]),
        ("space", []),
        ("Tab", [said["close"]]),
        ("Tab", [said["atom"]]),
        ("Tab", [said["previous"]]),
        ("Tab", [said["next"]]),
        ("space", [helium, said["next"]]),
        # Closed from the keyboard, the panel leaves the focus at the element list's tab.
        ("Escape", [said["tab"]]),
        # The screenshot frame: its own buttons alone, nothing beneath takes a key, and Escape closes it alone.
        ("ctrl+p", [said["tool"]]),
        ("Tab", [said["leave"]]),
        ("Tab", [said["take"]]),
        ("Down", []),
        ("Escape", [said["tab"]]),
        ("Tab", [said["settings"]]),
    ]


class OverlayFocus(desktop.Walk):
    maxDiff = None

    def walk(self, language):
        log = self.record_speech()
        # A stand-in for the desktop's opener, beside the speaker, notes the addresses that it is given.
        opened = self.home / "opened.txt"
        opener = self.home / "speaker" / "xdg-open"
        opener.write_text(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{opened}'\n")
        opener.chmod(0o755)
        self.env.update(LANGUAGE=language)
        self.launch(desktop.BIN / "lumetras-table", stderr=subprocess.DEVNULL)
        self.await_window()
        self.wait("the table", lambda picture: not picture.patch(desktop.PROGRESS_BAR, 2000) and "no bar", seconds=120)
        # The table flies in after the splash has gone.
        time.sleep(4)
        self.xdotool("mousemove", 5, 5)

        steps = tour(TEXTS[language])
        heard = []
        for key, _ in steps:
            said = len(log.read_text().splitlines())
            self.press(key)
            # The reader waits for the focus to rest, and a pick moves the camera first.
            time.sleep(2.5)
            heard.append((key, [line.split(" -- ", 1)[-1] for line in log.read_text().splitlines()[said:]]))
        self.assertEqual(heard, steps)
        self.assertEqual(opened.read_text().splitlines(), [f"https://{language}.wikipedia.org/wiki/" + {"en": "Hydrogen", "de": "Wasserstoff"}[language]])

    def test_english(self):
        self.walk("en")

    def test_german(self):
        self.walk("de")
