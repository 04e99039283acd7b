#!/usr/bin/env python3
"""Builds and checks the program's texts (see assets/terms/README.md).

    terms.py build TERMS_FOLDER OUTPUT_FOLDER     writes terms.zip and defaults.json
    terms.py check TERMS_FOLDER SOURCE_FOLDER...  fails unless every key has one text in every language
"""
import json
import re
import sys
from pathlib import Path
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True
from archive import write_archive

TABLES = ("words", "messages")
COMMENT = re.compile(r"^\s*//.*$", re.MULTILINE)
NAMED_KEY = re.compile(r'\b(?:term|termKey)\(\s*u?"([^"\\]+)"(?:_s|_qs)?\s*[,)]|^LM_ENTRY\((\w+)\)', re.MULTILINE)
CHOSEN_KEY = re.compile(r'\bterm\([^"?;]*\?\s*"([^"\\]+)"\s*:\s*"([^"\\]+)"\s*[,)]')
PLACEHOLDER = re.compile(r"\$\{\d+\}")


def read_json(path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except ValueError as error:
        sys.exit(f"{path}: {error}")


def read_terms(folder):
    """Returns the texts of one language, and the complaints about keys that are defined twice."""
    terms, homes, problems = {}, {}, []
    for path in sorted(folder.glob("*.json"), key=lambda path: (path.stem not in TABLES, path.name)):
        for key, text in read_json(path).items():
            if key.lower() in homes:
                problems.append(f"{path}: {key} is already defined in {homes[key.lower()]}")
            else:
                homes[key.lower()] = path.name
                terms[key] = text
    return terms, problems


def table_defaults(root):
    rules = read_json(root / "defaults.json")

    def entries(tag):
        return {key: text for table in TABLES for key, text in read_json(root / tag / f"{table}.json").items()}

    texts, english = entries(rules["language"]), entries("en")
    order = list(texts)

    def expand(ranges):
        for ends in (item.split("..") for item in ranges):
            yield from order[order.index(ends[0]) : order.index(ends[-1]) + 1]

    texts.update({key: english[key] for key in expand(rules["english"])})
    texts.update({key: texts[key].upper() for key in expand(rules["capitals"])})
    return texts | rules["texts"]


def build(root, output):
    index = read_json(root / "languages.json")
    entries = {"version.txt": str(index["version"])}
    for language in index["languages"]:
        tag = language["abbreviation"]
        fields = "".join(f"<{name}>{escape(str(value))}</{name}>" for name, value in language.items())
        entries[f"{tag}/lang.xml"] = f"<language>{fields}</language>"
        entries[f"{tag}/terms.json"] = json.dumps(read_terms(root / tag)[0], ensure_ascii=False)
    # The program reads a language archive under a budget of 16 MiB, which also pays for the values that the terms
    # become, several times their text; eight times what we ship must still fit (see the language tests).
    size = sum(len(text.encode()) for text in entries.values())
    if size > (16 << 20) // 8:
        sys.exit(f"{output}: the terms take {size} bytes, too many for the program's language archive")
    write_archive(output / "terms.zip", entries)
    (output / "defaults.json").write_text(json.dumps(table_defaults(root), ensure_ascii=False), encoding="utf-8")


def named_keys(folders):
    """Maps every key that the sources name, in lower case, to a file that names it."""
    keys = {}
    for path in (path for folder in folders for path in folder.rglob("*") if path.suffix in (".h", ".cpp", ".inc")):
        code = COMMENT.sub("", path.read_text(encoding="utf-8"))
        for groups in NAMED_KEY.findall(code) + CHOSEN_KEY.findall(code):
            keys.update({key.lower(): path for key in groups if key})
    return keys


def check(root, *sources):
    languages, problems = {}, []
    for language in read_json(root / "languages.json")["languages"]:
        terms, repeats = read_terms(root / language["abbreviation"])
        languages[language["abbreviation"]] = {key.lower(): text for key, text in terms.items()}
        problems += repeats

    wanted = {key: root / tag for tag, terms in languages.items() for key in terms} | named_keys(sources)
    for key, origin in sorted(wanted.items()):
        missing = [tag for tag, terms in languages.items() if not terms.get(key, "").strip()]
        if missing:
            problems.append(f"{origin}: {key} has no text in {', '.join(missing)}")
        elif len({frozenset(PLACEHOLDER.findall(terms[key])) for terms in languages.values()}) > 1:
            problems.append(f"{origin}: the placeholders of {key} differ between the languages")
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    {"build": build, "check": check}[sys.argv[1]](*map(Path, sys.argv[2:]))
