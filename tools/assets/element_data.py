#!/usr/bin/env python3
"""Writes the periodic table's data files from the facts and words in assets/elements.

The output is elements_<language>.xml for each language and app_info.xml for all of them.
"""

import argparse
import html
import json
import re
import tomllib
import xml.etree.ElementTree as ET
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path
from urllib.parse import quote

LANGUAGES = ("en", "pt", "de", "es")
PLATFORM = "Lumetras"
IUPAC_LINK = (
    '<a href="https://iupac.org/what-we-do/periodic-table-of-elements/" target="_blank">'
    '<font color="#062272"><b>IUPAC</b></font></a>'
)

# The information panel's headings and rows, in the order shown.
GROUPS = {
    "general": (
        "name", "symbol", "number", "category", "group", "period", "block",
        "standardatomicweight", "electronconfiguration", "electronshell",
    ),
    "atomic": (
        "electronegativity", "atomicradius", "atomicradius_calc", "atomicradius_empiric", "vanderwaalsradius",
        "covalentradius", "oxidationstates", "ionizationenergy_1st", "ionizationenergy_2nd",
    ),
    "historic": (
        "discovery", "prediction", "namedby", "firstisolation",
        "recognizedasadistinctelementby", "recognizedasanelementby", "recognizedasauniquemetalby",
    ),
    "physical": (
        "phase", "color", "density", "densitynearrt", "meltingpoint", "boilingpoint", "triplepoint",
        "criticalpoint", "sublimationpoint", "liquiddensityatmp", "liquiddensityatbp", "youngsmodulus",
    ),
}
PROPERTIES = [key for keys in GROUPS.values() for key in keys]

# The properties by which the cubes can be raised.
SCALES = (
    "atomicradius_empiric", "covalentradius", "electronegativity", "meltingpoint", "boilingpoint", "densitynearrt",
    "liquiddensityatbp", "liquiddensityatmp", "ionizationenergy_1st", "ionizationenergy_2nd", "youngsmodulus",
)

# The unit key by which a scale finds its value.
BASES = {
    "meltingpoint": "C", "boilingpoint": "C",
    "liquiddensityatbp": "gcm3", "liquiddensityatmp": "gcm3",
    "youngsmodulus": "GPa",
}

# The unit in which facts.toml gives each quantity.
UNITS = {
    "atomicradius": "pm", "atomicradius_calc": "pm", "atomicradius_empiric": "pm",
    "vanderwaalsradius": "pm", "covalentradius": "pm",
    "ionizationenergy_1st": "kJ/mol", "ionizationenergy_2nd": "kJ/mol",
    "density": "g/L", "densitynearrt": "g/cm³", "liquiddensityatmp": "g/cm³", "liquiddensityatbp": "g/cm³",
    "meltingpoint": "°C", "boilingpoint": "°C", "sublimationpoint": "°C", "triplepoint": "K", "criticalpoint": "K",
    "youngsmodulus": "GPa",
}

ICE_POINT = Decimal("273.15")
MINUS = "−"
SUPERSCRIPTS = str.maketrans("0123456789", "⁰¹²³⁴⁵⁶⁷⁸⁹")
SUBSHELL = re.compile(r"(\d[spdf])(\d+)")


def read_toml(path):
    # Decimals keep their trailing zeros, which say how well a figure is known.
    with path.open("rb") as file:
        return tomllib.load(file, parse_float=Decimal)


def split_fact(fact):
    """A fact is a bare value, or a table of the value with its pressure or note."""
    return (fact["value"], fact) if isinstance(fact, dict) else (fact, {})


def subshells(symbol, facts):
    """The electrons in each subshell of an element, with its noble-gas core written out."""
    text, _ = split_fact(facts[symbol]["electronconfiguration"])
    core = re.match(r"\[(\w+)\]", text)
    inner = subshells(core[1], facts) if core else {}
    return inner | {name: int(count) for name, count in SUBSHELL.findall(text)}


def shells(symbol, facts):
    """The subshells gathered by shell, innermost first."""
    counts = subshells(symbol, facts)
    outermost = max(int(name[0]) for name in counts)
    names = ([f"{n}{letter}" for letter in "spdf"] for n in range(1, outermost + 1))
    return [{name: counts[name] for name in shell if name in counts} for shell in names]


def quantity_text(value, unit):
    """The number comes first and has a decimal point in every language: that is how a scale reads it."""
    if unit in ("°C", "K"):
        celsius = value if unit == "°C" else value - ICE_POINT
        celsius, kelvin = (Decimal(t).quantize(Decimal(value), ROUND_HALF_UP) for t in (celsius, celsius + ICE_POINT))
        return f"{celsius} °C ({kelvin} K)".replace("-", MINUS)
    return f"{value} {unit}"


def value_text(key, value, words):
    if key in UNITS:
        return quantity_text(value, UNITS[key])
    if key in GROUPS["historic"]:
        return value.replace("&", "{and}").format_map(words["history"])
    if key in ("phase", "color"):
        return words[key][value]
    if key == "category":
        return words["categories"][value].split("//")[0]
    if key == "oxidationstates":
        return ", ".join(f"{state:+}" if state else "0" for state in value).replace("-", MINUS)
    if key == "electronconfiguration":
        return SUBSHELL.sub(lambda match: match[1] + match[2].translate(SUPERSCRIPTS), value)
    return str(value)


def property_text(key, fact, words):
    value, conditions = split_fact(fact)
    parts = [value_text(key, value, words)]
    if "pressure" in conditions:
        parts.append(conditions["pressure"])
    if "note" in conditions:
        parts.append(words["notes"][conditions["note"]])
    return ", ".join(parts)


def article_url(title, words):
    return words["encyclopaedia"]["address"] + quote(title.replace(" ", "_"), safe="()")


def add(parent, tag, text="", **attributes):
    node = ET.SubElement(parent, tag, attributes)
    node.text = str(text)
    return node


def add_values(parent, texts):
    for key, text in texts.items():
        add(parent, "value", text, key=key)


def base_of(key):
    return {"base": BASES[key]} if key in BASES else {}


def add_config(root, language, words):
    captions = words["captions"]
    config = add(root, "config", lang=language)
    add_values(add(config, "layouts", label=captions["layouts"]), words["layouts"])
    add_values(add(config, "ordination", label=captions["ordination"]), words["ordination"])
    add_values(add(config, "categories", label=captions["categories"], all=captions["all"]), words["categories"])
    scales = add(config, "scales", label=captions["scales"], none=captions["none"])
    for key in SCALES:
        add(scales, "value", key=key, **base_of(key))
    properties = add(config, "properties", label=captions["properties"])
    for name, keys in GROUPS.items():
        group = add(properties, "group", id=name, label=words["groups"][name])
        add_values(group, {key: words["properties"][key] for key in keys})
    add(config, "link", article_url(words["encyclopaedia"]["table"], words))


def add_element(parent, symbol, facts, words):
    name = words["names"][symbol]
    electrons = shells(symbol, facts)
    per_shell = ", ".join(str(sum(shell.values())) for shell in electrons)
    known = facts[symbol] | {"name": name, "symbol": symbol, "electronshell": per_shell}
    if strays := known.keys() - PROPERTIES:
        raise ValueError(f"{symbol}: no such property: {', '.join(sorted(strays))}")

    element = add(parent, "element", id=str(known["number"]))
    add(element, "name", name)
    add(element, "symbol", symbol)
    add(element, "atomicnumber", known["number"])
    add(element, "category", known["category"])
    add(element, "standardatomicweight", known["standardatomicweight"])
    add(element, "group", known.get("group", ""))
    add(element, "period", known["period"])
    add(element, "link", article_url(words["encyclopaedia"]["articles"].get(symbol, name), words))
    add(element, "electronshell", json.dumps({"electronshell": electrons}))
    properties = add(element, "properties")
    for key in PROPERTIES:
        if key in known:
            add(properties, key, property_text(key, known[key], words), **base_of(key))


def elements_document(language, facts, words):
    root = ET.Element("data", lang=words["locale"])
    add_config(root, language, words)
    elements = add(root, "elements")
    for symbol in facts:
        add_element(elements, symbol, facts, words)
    return root


def description_html(description):
    paragraphs = (" ".join(paragraph.split()) for paragraph in description.split("\n\n"))
    return "<br><br>".join(map(html.escape, paragraphs)).format(iupac=IUPAC_LINK)


def info_document(words_by_language):
    root = ET.Element("data")
    for language, words in words_by_language.items():
        locale = add(root, "locale", lang=language)
        add(locale, "title", f"{words['about']['title']}\n{PLATFORM}")
        add(locale, "url")  # Empty: the platform's web site is a setting of the program.
        add(locale, "description", description_html(words["about"]["description"]))
    return root


def write_xml(root, path):
    ET.indent(root)
    body = ET.tostring(root, encoding="unicode")
    path.write_bytes(f'<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE data>\n{body}\n'.encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source_dir", type=Path)
    parser.add_argument("out_dir", type=Path)
    arguments = parser.parse_args()

    facts = read_toml(arguments.source_dir / "facts.toml")
    words = {language: read_toml(arguments.source_dir / f"{language}.toml") for language in LANGUAGES}
    arguments.out_dir.mkdir(parents=True, exist_ok=True)
    for language in LANGUAGES:
        write_xml(elements_document(language, facts, words[language]), arguments.out_dir / f"elements_{language}.xml")
    write_xml(info_document(words), arguments.out_dir / "app_info.xml")


if __name__ == "__main__":
    main()
