#!/usr/bin/env python3
"""Sets the one-page general help as a PDF.

    help_pdf.py SOURCE.toml OUTPUT.pdf

The source has a title and one table for each section, whose entries say what an action does. The page uses the two
Helvetica faces that every viewer has, so the texts must keep to Western European letters.
"""
import sys
import tomllib
from pathlib import Path

WIDTH, HEIGHT, MARGIN = 595, 842, 56
SECOND_COLUMN = 240
ROW_HEIGHT = 26
REGULAR, BOLD = "/F1", "/F2"
NAVY, INK, BLUE, LINE, WHITE = "264367", "303B50", "2F7AC6", "C9D3DE", "FFFFFF"


def fill(color):
    return " ".join(f"{channel / 255:.3f}" for channel in bytes.fromhex(color)) + " rg"


def box(x, y, width, height, color):
    return f"{fill(color)} {x} {y} {width} {height} re f"


def text(x, y, content, font, size, color):
    return f"{fill(color)} BT {font} {size} Tf {x} {y} Td <{content.encode('cp1252').hex()}> Tj ET"


def draw_page(title, sections):
    yield box(0, HEIGHT - 110, WIDTH, 110, NAVY)
    yield text(MARGIN, HEIGHT - 56, "Lumetras", BOLD, 28, WHITE)
    yield text(MARGIN, HEIGHT - 82, title, REGULAR, 15, WHITE)
    y = HEIGHT - 110
    for heading, rows in sections.items():
        y -= 54
        yield text(MARGIN, y, heading, BOLD, 16, BLUE)
        for action, effect in rows.items():
            y -= ROW_HEIGHT
            yield box(MARGIN, y + 17, WIDTH - 2 * MARGIN, 0.6, LINE)
            yield text(MARGIN, y, action, BOLD, 11, INK)
            yield text(SECOND_COLUMN, y, effect, REGULAR, 11, INK)
    if y < MARGIN:
        sys.exit(f"{title}: the help does not fit on one page")


def document(content):
    font = "<< /Type /Font /Subtype /Type1 /BaseFont /{} /Encoding /WinAnsiEncoding >>"
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {WIDTH} {HEIGHT}] /Contents 4 0 R"
        f" /Resources << /Font << {REGULAR} 5 0 R {BOLD} 6 0 R >> >> >>",
        f"<< /Length {len(content)} >>\nstream\n{content}\nendstream",
        font.format("Helvetica"),
        font.format("Helvetica-Bold"),
    ]
    body, index = "%PDF-1.4\n", "0000000000 65535 f \n"
    for number, item in enumerate(objects, 1):
        index += f"{len(body):010} 00000 n \n"
        body += f"{number} 0 obj\n{item}\nendobj\n"
    size = len(objects) + 1
    return f"{body}xref\n0 {size}\n{index}trailer\n<< /Size {size} /Root 1 0 R >>\nstartxref\n{len(body)}\n%%EOF\n"


def main(source, output):
    sections = tomllib.loads(Path(source).read_text(encoding="utf-8"))
    title = sections.pop("title")
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    Path(output).write_bytes(document("\n".join(draw_page(title, sections))).encode("ascii"))


if __name__ == "__main__":
    main(*sys.argv[1:])
