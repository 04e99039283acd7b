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

# The words of the register a language does not use, matched as whole words. Spanish "su" stays out: it is also
# "its" ("su carpeta", the program's folder).
OTHER_REGISTER = {
    "es": (
        r"usted(es)?|[Dd]esea|¿Quiere|[Pp]uede usted|Puede iniciar|ha escrito|Use|Compruebe|Escriba|Pulse|Instale"
        r"|[Aa]ctualice|Acorte|Hágalo|Inténtelo|Intente|Seleccione|Elija|Introduzca|Espere|Vuelva|Asegúrese"
        r"|lea y acepte|Léal[ao]s?|acéptel[ao]s?"
    ),
    "pt-br": r"tu|teu|tua|teus|tuas|contigo|[Qq]ueres|[Pp]odes|[Tt]ens|[Pp]recisas|[Dd]esejas|\w+-te",
    "de": r"du|dich|dir|dein\w*|[Mm]öchtest|[Kk]annst|[Ww]illst|[Hh]ast|[Bb]ist|[Mm]usst",
}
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
    """The service's help and legal pages, paragraph by paragraph."""
    for path in sorted([*SERVICE.glob(f"help/*/{language}/*.html"), *SERVICE.glob(f"legal/{language}/*.html")]):
        for paragraph in re.findall(r"<p>(.*?)</p>", path.read_text(encoding="utf-8"), re.DOTALL):
            yield path.relative_to(SERVICE).as_posix(), re.sub(r"<[^>]+>", "", paragraph)


class Register(unittest.TestCase):
    maxDiff = None

    def test_every_text_keeps_to_its_language_register(self):
        for language, words in OTHER_REGISTER.items():
            pattern = re.compile(rf"(?<![\w-])({words})(?![\w-])")
            with self.subTest(language):
                texts = [*terms(language), *editor_labels(language), *pages(language)]
                self.assertGreater(len(texts), 300)
                strays = [f"{where}: {text}" for where, text in texts if pattern.search(text)]
                self.assertEqual(strays, [], f"{language} texts in the other register")

    def test_the_telltales_catch_the_other_register(self):
        for language, text in [
            ("es", "No se puede acceder al servicio. Compruebe su conexión a internet."),
            ("es", "¿Desea abrir un archivo de este dispositivo?"),
            ("es", "Lo que ha escrito sigue en la pantalla."),
            ("es", "Léala y acéptela para continuar."),
            ("pt-br", "Verifica a tua ligação à internet."),
            ("pt-br", "Regista-te agora"),
            ("de", "Möchtest du die Änderungen speichern?"),
            ("de", "Prüfe deine Internetverbindung."),
        ]:
            with self.subTest(text):
                self.assertRegex(text, rf"(?<![\w-])({OTHER_REGISTER[language]})(?![\w-])")


if __name__ == "__main__":
    unittest.main()
