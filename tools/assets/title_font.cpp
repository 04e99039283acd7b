// Draws the periodic table's title font: white letters in a dark glow, as a BMFont descriptor and its page.
//
//     title_font FONT.ttf sd|hd FOLDER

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

// Shared by the descriptor's face entry and the names of both files, which keeps the page
// reference valid.
const QString Face = QStringLiteral("myriadProGlow160");

// Pixel measures of one output variant. The page is square with a fixed side, and lineHeight and
// base go into the descriptor as they stand instead of being taken from the font.
struct Density {
    int size;
    int page;
    int lineHeight;
    int base;

    // Grows with the letters: 5 pixels at size 80, 10 at size 160.
    int glowRadius() const { return size / 16; }
};

constexpr Density Standard{80, 832, 103, 83};
constexpr Density High{160, 1344, 183, 143};

struct Glyph {
    QChar character;
    quint32 index;
    QPainterPath outline;
    /// With its glow, from the pen on the baseline.
    QRect box;
    // Leaves the glow out, so letters keep their normal spacing and the boxes of neighbours may
    // overlap.
    int advance;
    // Where pack() puts the box's top left corner, glow included.
    QPoint onPage = {};
};

/// Printable ASCII, and the accented letters of Portuguese, German and Spanish names.
QString alphabet() {
    QString characters;
    // Both ends are included, from space to tilde: 95 characters.
    for (char16_t code = u' '; code <= u'~'; ++code)
        characters += QChar(code);
    return characters + QStringLiteral(u"ÁÄÉÍÓÖÜßáâãäçéêíñóôõöúü");
}

std::vector<Glyph> readGlyphs(const QRawFont& font, int glow) {
    std::vector<Glyph> glyphs;
    for (const QChar character : alphabet()) {
        const auto index = font.glyphIndexesForString(character);
        const QPainterPath outline = font.pathForGlyph(index.front());
        const QRect ink = outline.boundingRect().toAlignedRect();
        // The box grows by the glow on every side, as far as the widest stroke in drawPage()
        // reaches: ink of 40 x 60 with a glow of 5 takes 50 x 70. A space stays empty and keeps
        // only its advance.
        glyphs.push_back({character, index.front(), outline,
                          ink.isEmpty() ? QRect() : ink.adjusted(-glow, -glow, glow, glow),
                          qRound(font.advancesForGlyphIndexes(index).front().x())});
    }
    return glyphs;
}

/// In rows, the tallest first.
void pack(std::vector<Glyph>& glyphs, int page) {
    // Falling heights let the first glyph of a row fix its height; ties keep alphabet order.
    std::ranges::stable_sort(glyphs, std::greater(), [](const Glyph& glyph) { return glyph.box.height(); });
    QPoint next;
    int rowBottom = 0;
    for (Glyph& glyph : glyphs) {
        // A box may end exactly at the page's edge: on a page of 832, one 50 wide fits at x = 782
        // and wraps at 783. One free pixel separates neighbours and rows.
        if (next.x() + glyph.box.width() > page)
            next = {0, rowBottom + 1};
        glyph.onPage = next;
        next.rx() += glyph.box.width() + 1;
        rowBottom = std::max(rowBottom, next.y() + glyph.box.height());
    }
    // The page cannot grow, so a larger alphabet or glow may require a larger page in Density.
    if (rowBottom > page)
        throw std::runtime_error("the glyphs do not fit the page");
}

QImage drawPage(const std::vector<Glyph>& glyphs, const Density& density) {
    // Ever narrower strokes add up to a glow that fades outwards.
    constexpr int Strokes = 10;
    QImage page(density.page, density.page, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Glyph& glyph : glyphs) {
        // Brings the corner of the glowing box to its packed place, which leaves the ink itself
        // one glow radius further in.
        const QPainterPath outline = glyph.outline.translated(glyph.onPage - glyph.box.topLeft());
        for (int stroke = 1; stroke <= Strokes; ++stroke) {
            // A stroke is centred on the outline, so only half its width lies outside, hence the
            // factor 2. With a radius of 5 the widths run from 10 down to 1, while alpha rises
            // from 5 to 50.
            const double width = 2.0 * density.glowRadius() * (Strokes + 1 - stroke) / Strokes;
            painter.strokePath(
                outline, QPen(QColor(0x10, 0x1C, 0x30, 5 * stroke), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        // Comes last to cover the inner halves of the strokes, so the letters stay white.
        painter.fillPath(outline, Qt::white);
    }
    return page;
}

QByteArray describe(const std::vector<Glyph>& glyphs, const QRawFont& font, const Density& density) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    // The attributes belong to the element just begun, so nothing may be written in between.
    const auto element = [&](const char* name, std::initializer_list<std::pair<const char*, QVariant>> attributes) {
        xml.writeEmptyElement(name);
        for (const auto& [key, value] : attributes)
            xml.writeAttribute(key, value.toString());
    };

    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("font");
    element("info", {{"face", Face}, {"size", density.size}});
    element("common", {{"lineHeight", density.lineHeight},
                       {"base", density.base},
                       {"scaleW", density.page},
                       {"scaleH", density.page},
                       {"pages", 1}});
    xml.writeStartElement("pages");
    element("page", {{"id", 0}, {"file", Face + ".png"}});
    xml.writeEndElement();

    xml.writeStartElement("chars");
    xml.writeAttribute("count", QString::number(glyphs.size()));
    for (const Glyph& glyph : glyphs) {
        // Counted from the top of the line, yoffset adds the base to the box's usually negative y:
        // 83 and -65 give 18. The glow is part of the box, so xoffset is often negative.
        element("char", {{"id", int(glyph.character.unicode())},
                         {"x", glyph.onPage.x()},
                         {"y", glyph.onPage.y()},
                         {"width", glyph.box.width()},
                         {"height", glyph.box.height()},
                         {"xoffset", glyph.box.x()},
                         {"yoffset", density.base + glyph.box.y()},
                         {"xadvance", glyph.advance},
                         {"page", 0}});
    }
    xml.writeEndElement();

    xml.writeStartElement("kernings");
    for (const Glyph& first : glyphs) {
        for (const Glyph& second : glyphs) {
            // The second letter must be lowercase: "Te" may get an entry, "AV" never does.
            if (!first.character.isLetter() || !second.character.isLower())
                continue;
            const auto advances = font.advancesForGlyphIndexes({first.index, second.index}, QRawFont::KernedAdvances);
            // Both advances are rounded before subtracting, so the amount corrects exactly the
            // xadvance written above; zero amounts are omitted.
            if (const int amount = qRound(advances.front().x()) - first.advance; amount != 0) {
                element("kerning", {{"first", int(first.character.unicode())},
                                    {"second", int(second.character.unicode())},
                                    {"amount", amount}});
            }
        }
    }
    // Closes the kernings and font elements left open above.
    xml.writeEndDocument();
    return text;
}

void generate(const QString& fontFile, const Density& density, const QDir& folder) {
    const QRawFont font(fontFile, density.size, QFont::PreferNoHinting);
    if (!font.isValid())
        throw std::runtime_error("the font cannot be read");
    auto glyphs = readGlyphs(font, density.glowRadius());
    // Has to run before the page is drawn or described, since both use the places it sets.
    pack(glyphs, density.page);

    QFile descriptor(folder.filePath(Face + ".fnt"));
    // The order counts: the folder is made first, then the page is saved, and a failure there
    // leaves the descriptor unopened.
    if (!folder.mkpath(".") || !drawPage(glyphs, density).save(folder.filePath(Face + ".png")) ||
        !descriptor.open(QIODevice::WriteOnly) || descriptor.write(describe(glyphs, font, density)) < 0)
        throw std::runtime_error("the files cannot be written");
}

} // namespace

int main(int argc, char** argv) try {
    // Has to be set before the application object exists, because Qt chooses its platform during
    // construction; offscreen works without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        throw std::runtime_error("usage: title_font FONT.ttf sd|hd FOLDER");
    generate(arguments[1], arguments[2] == "hd" ? High : Standard, arguments[3]);
} catch (const std::exception& error) {
    // Reports what generate() and the argument check throw, then ends with a failing exit code.
    std::cerr << "title_font: " << error.what() << '\n';
    return 1;
}
