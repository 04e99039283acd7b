"""A label of a long pasted text in the release program's window: made on the atom's nucleus in the player's edit mode,
given the text through the clipboard, saved on this machine, and opened again in a new run of the program.

    python3 bench/long_label_window.py [CHARACTERS] [--shots FOLDER]

The text is words of about CHARACTERS (1,048,576 unless given), put on the private screen's clipboard by a small Tk
program. Printed for each step (the paste, a key typed at its end and its undoing, the whole text selected, the save,
the open in the new run): the seconds until the program's main thread falls quiet, the processor time that thread took
meanwhile, and the program's peak memory; and whether the saved file and the lesson opened again hold the whole text.
"""

import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import hostile_files  # noqa: E402
import lesson_walk  # noqa: E402
import slides_walk  # noqa: E402

# Where the editor's text field lies once it opens for the new label, in the window of 1024 x 700.
TEXT_FIELD = (204, 144)

CLIPBOARD = """import sys, tkinter
root = tkinter.Tk()
root.withdraw()
root.clipboard_clear()
root.clipboard_append(open(sys.argv[1], encoding="utf-8").read())
root.update()
print("ready", flush=True)
root.mainloop()
"""


def words(characters):
    parts, size = [], 0
    while size < characters:
        parts.append(f"électron{len(parts)} ")
        size += len(parts[-1])
    return "".join(parts)


class LongLabel(hostile_files.Opening):
    def step(self, name, act):
        """Does it, and tells how long the main thread was busy with it."""
        main = hostile_files.main_thread_seconds(self.program.pid)
        began = time.monotonic()
        act()
        seconds = self.quiet(began)
        print(f"{name:34} {seconds:7.2f} s  main thread {hostile_files.main_thread_seconds(self.program.pid) - main:6.2f} s"
              f"  peak {hostile_files.peak_megabytes(self.program.pid):5.0f} MB", flush=True)
        self.keep(self.last_picture(), name)

    def run_label(self, text):
        pasted = self.home / "pasted.txt"
        pasted.write_text(text, encoding="utf-8")
        self.start_platform()
        self.open_atom()
        self.make_label(leaves=False)
        self.tap(lesson_walk.DROP)
        time.sleep(2)
        self.tap(TEXT_FIELD)
        time.sleep(1)
        clipboard = self.launch(sys.executable, "-c", CLIPBOARD, pasted, stdout=subprocess.PIPE)
        clipboard.stdout.readline()

        self.press("ctrl+a")
        self.step("the paste", lambda: self.press("ctrl+v"))
        self.step("a key at its end", lambda: self.press("End", "x"))
        self.step("the key undone", lambda: self.press("BackSpace"))
        self.step("all of it selected, 3 s", lambda: (self.press("ctrl+a"), time.sleep(3)))
        self.press("End")
        self.leave_edit_mode()

        saved = self.home / "long label.pxl"
        self.step("the save", lambda: self.save_as(saved))
        holds = saved.exists() and text.strip().encode() in slides_walk.record_of(saved.read_bytes())[1]
        print(f"the saved lesson {'holds' if holds else 'LACKS'} the whole text", flush=True)

        self.start_again()
        self.step("the open in a new run", lambda: self.open_file(saved))
        shown = self.red_rows(self.last_picture(), *lesson_walk.NEW_LABEL) > 15
        print(f"the label {'shows' if shown else 'DOES NOT SHOW'} over the atom again", flush=True)
        print(f"the window answers: {'yes' if self.answers(self.last_picture(), 'project') else 'NO'}", flush=True)


def main():
    arguments = hostile_files.arguments_taking_shots()
    walk = LongLabel()
    walk.setUp()
    try:
        walk.run_label(words(int(arguments[0]) if arguments else 1 << 20))
    finally:
        walk.doCleanups()


if __name__ == "__main__":
    main()
