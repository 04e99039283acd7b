"""Each language addresses the user in one register, in the program's texts, the editor page's labels and the service's
help and legal pages: Spanish says "tú", Brazilian Portuguese "você", German "Sie". A text that slips into the other
register shows itself by a few words that the chosen one never uses."""

import json
import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TERMS = ROOT / "assets" / "terms"
EDITOR = ROOT / "assets" / "html" / "editors" / "editor.js"
SERVICE = ROOT / "assets" / "service"

# The words of the register a language does not use, matched as whole words in any case, but for the few inside
# `(?-i:…)`, which tell only with their capital. Spanish "su" stays out: it is also "its" ("su carpeta", the program's
# folder). Spanish commands of "usted" are the forms of the present subjunctive, which a text in "tú" still uses after
# "que" or a pronoun ("para que Lumetras la abra", "hasta que se cierre"), and a few are nouns after an article ("el
# cierre", "un toque"): those are no command. With a pronoun attached, the vowel before it tells the register:
# "tóquelo", "ábralo" against "tócalo", "ábrelo".
USTED_COMMANDS = (
    r"use|utilice|arrastre|toque|pulse|presione|haga|gire|mueva|suelte|desplace|acerque|aleje|abra|cierre"
    r"|seleccione|elija|marque|escriba|introduzca|añada|borre|elimine|guarde|copie|pegue|cambie|active|desactive"
    r"|compruebe|pruebe|revise|consulte|mire|espere|vuelva|instale|actualice|acorte|intente|lea|acepte|inicie"
    r"|conecte|descargue|contacte|deje|ponga|diga|siga|recuerde|tenga|vaya"
)
AR_STEMS = (  # the stressed stems of verbs in -ar, whose command to "usted" ends in -e before the pronoun
    r"tóqu|arrástr|púls|presión|gír|ús|utilíc|suélt|desplác|acérqu|aléj|ciérr|selección|márqu|bórr|elimín|guárd"
    r"|cópi|pégu|cámbi|actív|desactív|compruéb|pruéb|revís|consúlt|mír|instál|actualíc|acórt|intént|acépt|conéct"
    r"|descárgu|contáct|déj|recuérd|búsqu|indíqu|colóqu|agrégu"
)
ER_IR_STEMS = (  # and of verbs in -er and -ir, whose command ends in -a
    r"ábr|escríb|introdúzc|añád|elíj|lé|muév|vuélv|hág|póng|díg|síg|téng|reprodúzc"
)
PRONOUNS = r"(?:l[oae]s?|nos|me)"
OTHER_REGISTER = {
    "es": (
        rf"(?<!\bque )(?<!\bse )(?<!\bl[oae] )(?<!\bl[oae]s )(?<!\bme )(?<!\bnos )(?<!\bte )"
        rf"(?<!\bel )(?<!\bdel )(?<!\bal )(?<!\bun )(?:{USTED_COMMANDS})"
        rf"|(?:{AR_STEMS})e{PRONOUNS}|(?:{ER_IR_STEMS})a{PRONOUNS}"
        # "Asegúrese", "muévase": the one who is told is "se"; in "tú", "te".
        r"|\w*[áéíóú]\w*[ae]se"
        r"|usted(es)?|desea|(?-i:¿Quiere)|puede usted|(?-i:Puede iniciar)|ha escrito"
    ),
    "pt-br": r"tu|teu|tua|teus|tuas|contigo|queres|podes|tens|precisas|desejas|\w+-te",
    "de": r"du|dich|dir|dein\w*|möchtest|kannst|willst|hast|bist|musst",
}


def telltale(language):
    return re.compile(rf"(?<![\w-])({OTHER_REGISTER[language]})(?![\w-])", re.IGNORECASE)


# The editor page's own labels, by the page's names of the languages.
EDITOR_LANGUAGES = {"es": "es", "pt": "pt-br", "de": "de"}


def terms(language):
    for path in sorted((TERMS / language).glob("*.json")):
        for key, text in json.loads(path.read_text(encoding="utf-8")).items():
            if isinstance(text, str):
                yield f"{path.name} {key}", text


def editor_labels(language):
    source = EDITOR.read_text(encoding="utf-8")
    table = source[source.index("var LABELS = {") : source.index("};", source.index("var LABELS = {"))]
    for name, body in re.findall(r"(\w+): \{(.*?)\}", table, re.DOTALL):
        if EDITOR_LANGUAGES.get(name) == language:
            for key, text in re.findall(r'(\w+): "([^"]*)"', body):
                yield f"editor.js {key}", text


def pages(language):
    """The service's help and legal pages, title, headings and paragraphs one by one."""
    for path in sorted([*SERVICE.glob(f"help/*/{language}/*.html"), *SERVICE.glob(f"legal/{language}/*.html")]):
        for _, paragraph in re.findall(r"<(title|h1|p)>(.*?)</\1>", path.read_text(encoding="utf-8"), re.DOTALL):
            yield path.relative_to(SERVICE).as_posix(), re.sub(r"<[^>]+>", "", paragraph)


class Register(unittest.TestCase):
    maxDiff = None

    def test_every_text_keeps_to_its_language_register(self):
        for language in OTHER_REGISTER:
            pattern = telltale(language)
            with self.subTest(language):
                texts = [*terms(language), *editor_labels(language), *pages(language)]
                self.assertGreater(len(texts), 300)
                strays = [f"{where}: {text}" for where, text in texts if pattern.search(text)]
                self.assertEqual(strays, [], f"{language} texts in the other register")

    def test_the_telltales_catch_the_other_register(self):
        # Each text, and whether it is in the register that its language does not use.
        for language, text, is_other in [
            ("es", "No se puede acceder al servicio. Compruebe su conexión a internet.", True),
            ("es", "¿Desea abrir un archivo de este dispositivo?", True),
            ("es", "Lo que ha escrito sigue en la pantalla.", True),
            ("es", "Léala y acéptela para continuar.", True),
            ("es", "Arrastre para girar la tabla.", True),
            ("es", "Gírela y use la rueda para acercarla.", True),
            ("es", "TOQUE UN ELEMENTO para seleccionarlo.", True),
            ("es", "Tóquelo de nuevo para ver sus datos.", True),
            ("es", "Ábralo con otro programa.", True),
            ("es", "Asegúrese de guardar el proyecto.", True),
            ("es", "Arrastra para girar la tabla y usa la rueda para acercarla.", False),
            ("es", "Toca un elemento para seleccionarlo y tócalo de nuevo. Ábrelo, léela y acéptala.", False),
            ("es", "Es demasiado grande para que Lumetras la abra. Dura hasta que se cierre el programa.", False),
            ("es", "Asegúrate de que esté en modo 'Broadcast'. Contáctanos o regístrate.", False),
            ("es", "El cierre del archivo tarda; un toque basta.", False),
            ("pt-br", "Verifica a tua ligação à internet.", True),
            ("pt-br", "Regista-te agora", True),
            ("pt-br", "Tu podes abrir o arquivo.", True),
            ("pt-br", "Verifique a sua conexão com a internet.", False),
            ("de", "Möchtest du die Änderungen speichern?", True),
            ("de", "Prüfe deine Internetverbindung.", True),
            ("de", "Hast Du gespeichert?", True),
            ("de", "Möchten Sie die Änderungen speichern?", False),
        ]:
            with self.subTest(text):
                self.assertEqual(bool(telltale(language).search(text)), is_other)

if __name__ == "__main__":
    unittest.main()
