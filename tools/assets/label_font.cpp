// Draws the glyph atlas of the 3D labels: white letters on a clear page, as a BMFont descriptor and its page.
//
//     label_font FONT.ttf FOLDER

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

// Names the font inside the descriptor and both output files, so the page reference in the
// descriptor matches the saved image.
const QString Face = QStringLiteral("labels");
// Large enough to stay sharp on a label that fills a good part of the screen; mipmaps serve the small ones.
constexpr int Size = 64;
// Width of the page in pixels, and the limit its height may grow to.
constexpr int Page = 1024;
// Keeps neighbours apart when the smaller mipmaps blend them.
constexpr int Padding = 3;

struct Glyph {
    QChar character;
    quint32 index;
    // Relative to the pen with y pointing down, so whatever stands above the baseline has negative
    // y.
    QPainterPath outline;
    /// From the pen on the baseline.
    QRect box;
    // Whole pixels the pen moves on; kerning amounts are differences from this rounded value.
    int advance;
    // Top left corner of the box on the page, unset until pack() has run.
    QPoint onPage = {};
};

/// The letters of the four languages, the digits and the common signs.
QString alphabet() {
    return QStringLiteral(u" 0123456789,.-abcdefghijklmnopqrstuvwxyzçáãâàéêèíîìóõôòúûùýüïäëö"
                          u"ABCDEFGHIJKLMNOPQRSTUVWXYZÇÁÃÂÀÉÊÈÍÎÌÓÕÔÒÚÛÙÝÜÏÄËÖ"
                          u"!#$%&*()_+={[}]/?\\;:<>@\"'ªº°®©æåñ¡¿ß");
}

std::vector<Glyph> readGlyphs(const QRawFont& font) {
    std::vector<Glyph> glyphs;
    for (const QChar character : alphabet()) {
        const auto index = font.glyphIndexesForString(character);
        // Index 0 is the font's missing-glyph shape; stopping here keeps it from being drawn in
        // place of a real letter.
        if (index.isEmpty() || index.front() == 0)
            throw std::runtime_error("the font lacks a character of the alphabet");
        const QPainterPath outline = font.pathForGlyph(index.front());
        const QRect ink = outline.boundingRect().toAlignedRect();
        // The extra pixel on each side leaves room for antialiased edges: ink of 30 x 40 gets a
        // box of 32 x 42. A space has no ink, so its box stays empty and only its advance counts.
        glyphs.push_back({character, index.front(), outline, ink.isEmpty() ? QRect() : ink.adjusted(-1, -1, 1, 1),
                          qRound(font.advancesForGlyphIndexes(index).front().x())});
    }
    return glyphs;
}

/// In rows, the tallest first.
int pack(std::vector<Glyph>& glyphs) {
    // With falling heights the first glyph of a row sets the row's height, so little space is lost
    // below the others. The stable sort keeps equal heights in alphabet order.
    std::ranges::stable_sort(glyphs, std::greater(), [](const Glyph& glyph) { return glyph.box.height(); });
    QPoint next(Padding, Padding);
    int rowBottom = 0;
    for (Glyph& glyph : glyphs) {
        // The right edge needs padding too: a box 40 wide still fits at x = 981, but at 982 it
        // would need 1025 pixels and starts a new row.
        if (next.x() + glyph.box.width() + Padding > Page)
            next = {Padding, rowBottom + Padding};
        glyph.onPage = next;
        next.rx() += glyph.box.width() + Padding;
        rowBottom = std::max(rowBottom, next.y() + glyph.box.height());
    }
    // A power of two, so that every mipmap halves it exactly.
    int height = 64;
    // The bottom padding counts as well: a rowBottom of 300 needs 303 and so takes 512.
    while (height < rowBottom + Padding)
        height *= 2;
    if (height > Page)
        throw std::runtime_error("the glyphs do not fit the page");
    return height;
}

QImage drawPage(const std::vector<Glyph>& glyphs, int height) {
    QImage page(Page, height, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the box's corner, not the pen, to the packed place: a box starting at (-1, -45) and
    // packed at (3, 3) shifts its outline by (4, 48).
    for (const Glyph& glyph : glyphs)
        painter.fillPath(glyph.outline.translated(glyph.onPage - glyph.box.topLeft()), Qt::white);
    return page;
}

QByteArray describe(const std::vector<Glyph>& glyphs, const QRawFont& font, int height) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    // Attributes attach to the element written last, so they must follow it before anything else
    // is written.
    const auto element = [&](const char* name, std::initializer_list<std::pair<const char*, QVariant>> attributes) {
        xml.writeEmptyElement(name);
        for (const auto& [key, value] : attributes)
            xml.writeAttribute(key, value.toString());
    };
    // Rounded up, so that a fractional ascent or descent is not cut from the line.
    const int base = qCeil(font.ascent());
    const int lineHeight = base + qCeil(font.descent());

    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("font");
    element("info", {{"face", Face}, {"size", Size}});
    element("common", {{"lineHeight", lineHeight}, {"base", base}, {"scaleW", Page}, {"scaleH", height}, {"pages", 1}});
    xml.writeStartElement("pages");
    element("page", {{"id", 0}, {"file", Face + ".png"}});
    xml.writeEndElement();

    xml.writeStartElement("chars");
    xml.writeAttribute("count", QString::number(glyphs.size()));
    for (const Glyph& glyph : glyphs) {
        // The descriptor measures yoffset from the top of the line, not from the baseline: with a
        // base of 60, a box whose y is -45 gets 15.
        element("char", {{"id", int(glyph.character.unicode())},
                         {"x", glyph.onPage.x()},
                         {"y", glyph.onPage.y()},
                         {"width", glyph.box.width()},
                         {"height", glyph.box.height()},
                         {"xoffset", glyph.box.x()},
                         {"yoffset", base + glyph.box.y()},
                         {"xadvance", glyph.advance},
                         {"page", 0}});
    }
    xml.writeEndElement();

    xml.writeStartElement("kernings");
    // Order matters in a pair, so both "AV" and "VA" are measured.
    for (const Glyph& first : glyphs) {
        for (const Glyph& second : glyphs) {
            if (!first.character.isLetter() || !second.character.isLetter())
                continue;
            // The first advance now includes the kerning towards the second glyph. If it comes to
            // 33.6 where the plain advance was 36, the amount is 34 - 36 = -2; pairs with no
            // difference are left out.
            const auto advances = font.advancesForGlyphIndexes({first.index, second.index}, QRawFont::KernedAdvances);
            if (const int amount = qRound(advances.front().x()) - first.advance; amount != 0) {
                element("kerning", {{"first", int(first.character.unicode())},
                                    {"second", int(second.character.unicode())},
                                    {"amount", amount}});
            }
        }
    }
    // Also closes the kernings and font elements, which are still open.
    xml.writeEndDocument();
    return text;
}

void generate(const QString& fontFile, const QDir& folder) {
    const QRawFont font(fontFile, Size, QFont::PreferNoHinting);
    if (!font.isValid())
        throw std::runtime_error("the font cannot be read");
    auto glyphs = readGlyphs(font);
    // Must precede drawing and describing: both read the places it assigns and the height it
    // returns.
    const int height = pack(glyphs);

    QFile descriptor(folder.filePath(Face + ".fnt"));
    // Evaluated left to right: the folder has to exist before the page is saved, and the
    // descriptor is opened only once the page is written.
    if (!folder.mkpath(".") || !drawPage(glyphs, height).save(folder.filePath(Face + ".png")) ||
        !descriptor.open(QIODevice::WriteOnly) || descriptor.write(describe(glyphs, font, height)) < 0)
        throw std::runtime_error("the files cannot be written");
}

} // namespace

int main(int argc, char** argv) try {
    // Qt picks its platform while the application object is built, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program's own name counts as the first argument.
    if (arguments.size() != 3)
        throw std::runtime_error("usage: label_font FONT.ttf FOLDER");
    generate(arguments[1], arguments[2]);
} catch (const std::exception& error) {
    // Failures thrown anywhere in main end here as one line and a failing exit code.
    std::cerr << "label_font: " << error.what() << '\n';
    return 1;
}
