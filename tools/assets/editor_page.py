#!/usr/bin/env python3
"""Makes the side panels' editor page: one file with its scripts inline, each admitted by its digest alone.

    editor_page.py TEMPLATE EDITOR_SCRIPT SANITIZER_SCRIPT OUTPUT
"""
import base64
import hashlib
import sys
from pathlib import Path


def digest(script):
    return "'sha256-" + base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii") + "'"


def main(template, editor, sanitizer, output):
    page = Path(template).read_text(encoding="utf-8")
    editor_script = Path(editor).read_text(encoding="utf-8")
    sanitizer_script = Path(sanitizer).read_text(encoding="utf-8")
    # A script's text may not close its element early.
    for script in (editor_script, sanitizer_script):
        if "</script" in script.lower():
            sys.exit("a script holds the end of its element")
    policy = "; ".join([
        "default-src 'none'",
        "script-src " + digest(sanitizer_script) + " " + digest(editor_script),
        "style-src 'unsafe-inline'",
        "img-src data: http: https:",
        "connect-src ws://127.0.0.1:*",
        # The page's channel runs in a worker made from the page's own script.
        "worker-src blob:",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    page = page.replace("@POLICY@", policy).replace("@PURIFY@", sanitizer_script).replace("@EDITOR@", editor_script)
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    Path(output).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:])
