/*
 * Turns a range of styled text into the XML form of a text field and back. Writing walks the range
 * paragraph by paragraph, cuts the format runs to it and puts out a span or a picture element for
 * each piece. Reading goes through the XML once as a stream, keeps a stack of the spans still
 * open, and appends characters and runs to one growing text. The two directions share no state,
 * only the names of elements and attributes, so a name changed on one side must change on the
 * other.
 */
#include "platform/display/text/rich_text_xml.h"

#include <QColor>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

// The stream classes keep the blanks of mixed content, which a whole-document reader would trim away.

namespace lm::display::rich_text {
namespace {

using Run = StyledText::Run;

// Indexed by the numeric value of a format's alignment, so the order must follow that enum; read
// hands the same names to textAlignNamed.
constexpr const char* AlignNames[] = {"left", "center", "right", "justify"};

QString flag(bool value) {
    return value ? "true" : "false";
}

// Script and link are left out when normal or empty, since readFormat takes their absence for just
// that. Alignment is missing here because it belongs to the paragraph element.
void writeFormat(QXmlStreamWriter& xml, const Run& run) {
    const TextFormat& f = run.format;
    xml.writeAttribute("font", f.font);
    xml.writeAttribute("size", QString::number(f.size));
    // The mask drops anything above the three colour bytes, and the padding keeps six digits: 255
    // becomes #0000ff.
    xml.writeAttribute("color", QString("#%1").arg(f.color & 0xFFFFFF, 6, 16, QChar('0')));
    xml.writeAttribute("bold", flag(f.bold));
    xml.writeAttribute("italic", flag(f.italic));
    xml.writeAttribute("underline", flag(f.underline));
    xml.writeAttribute("letterspacing", QString::number(f.letterSpacing));
    xml.writeAttribute("leading", QString::number(f.leading));
    xml.writeAttribute("kerning", flag(f.kerning));
    if (run.script != StyledText::Script::Normal)
        xml.writeAttribute("script", run.script == StyledText::Script::Super ? "super" : "sub");
    if (!run.href.isEmpty())
        xml.writeAttribute("href", run.href);
}

void writeImage(QXmlStreamWriter& xml, const InlineImage& image) {
    xml.writeEmptyElement("img");
    if (!image.id.isEmpty())
        xml.writeAttribute("id", image.id);
    if (!image.src.isEmpty())
        xml.writeAttribute("src", image.src);
    xml.writeAttribute("width", QString::number(image.width));
    xml.writeAttribute("height", QString::number(image.height));
}

/// Without the characters that XML cannot hold, which no reader would take back: control characters other than tabs
/// and line feeds (a carriage return would be read as a line feed), halves of a pair, and the two non-characters at
/// the end of the plane.
QString writable(QString characters) {
    // Each half of a pair is judged by its neighbour in the source, so a pair stays or goes as a
    // whole. Of two high halves followed by a low one, the first is dropped and the other two are
    // kept.
    const auto isWritable = [&](qsizetype i) {
        const QChar c = characters[i];
        if (c.isHighSurrogate())
            return i + 1 < characters.size() && characters[i + 1].isLowSurrogate();
        if (c.isLowSurrogate())
            return i > 0 && characters[i - 1].isHighSurrogate();
        return c >= u' ' ? c != QChar(0xFFFE) && c != QChar(0xFFFF) : c == u'\t' || c == u'\n';
    };
    QString kept;
    kept.reserve(characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i)
        if (isWritable(i))
            kept += characters[i];
    return kept;
}

/// Numbers out of reason keep the base's value, as the HTML reader does.
double number(const QXmlStreamAttributes& attributes, const char* name, double fallback) {
    bool ok = false;
    const double value = attributes.value(name).toDouble(&ok);
    // A missing attribute fails the conversion and ends at the fallback as well. Infinity and NaN
    // fail the comparison, so neither can reach the layout.
    return ok && std::abs(value) < 10000 ? value : fallback;
}

// Missing and empty both mean the fallback; any other word than true or 1 counts as false.
bool flagOr(const QXmlStreamAttributes& attributes, const char* name, bool fallback) {
    const auto value = attributes.value(name);
    return value.isEmpty() ? fallback : value == u"true" || value == u"1";
}

// Starts from the base format but from a fresh run, so a span inside another inherits its font and
// colour, yet not its link or its script.
Run readFormat(const QXmlStreamAttributes& attributes, const TextFormat& base) {
    Run run{.format = base};
    TextFormat& f = run.format;
    if (attributes.hasAttribute("font"))
        f.font = attributes.value("font").toString();
    f.size = std::max(1.0, number(attributes, "size", base.size));
    // A missing or unknown colour gives an invalid QColor, which leaves the base's colour in
    // place.
    if (const QColor color(attributes.value("color").toString()); color.isValid())
        f.color = color.rgb() & 0xFFFFFF;
    f.bold = flagOr(attributes, "bold", base.bold);
    f.italic = flagOr(attributes, "italic", base.italic);
    f.underline = flagOr(attributes, "underline", base.underline);
    f.letterSpacing = number(attributes, "letterspacing", base.letterSpacing);
    f.leading = number(attributes, "leading", base.leading);
    f.kerning = flagOr(attributes, "kerning", base.kerning);
    const auto script = attributes.value("script");
    run.script = script == u"super" ? StyledText::Script::Super
                                    : (script == u"sub" ? StyledText::Script::Sub : StyledText::Script::Normal);
    run.href = attributes.value("href").toString();
    return run;
}

} // namespace

QString write(const StyledText& text, int begin, int end) {
    const int size = int(text.text.size());
    begin = std::clamp(begin, 0, size);
    end = std::clamp(end, 0, size);
    QString out;
    QXmlStreamWriter xml(&out);
    xml.writeStartElement("richtext");
    xml.writeAttribute("version", "1");
    if (begin < end) {
        // Each paragraph with the alignment of its first character, and its runs cut to the range.
        for (int start = begin; start <= end;) {
            // A break at or past the end counts as not found. For "a\nb\n" and the range 0 to 4,
            // the passes start at 0, 2 and 4; the last has start equal to end and writes the empty
            // paragraph that stands for the final break.
            const qsizetype found = text.text.indexOf('\n', start);
            const int stop = found < 0 || found >= end ? end : int(found);
            xml.writeStartElement("p");
            xml.writeAttribute("align", AlignNames[int(text.formatAt(start).align)]);
            for (const Run& run : text.runs) {
                const int from = std::max(run.start, start), to = std::min(run.start + run.length, stop);
                if (from >= to)
                    continue;
                // The character that holds a picture's place is not written; read gets it again
                // from StyledText::picture.
                if (run.image) {
                    writeImage(xml, *run.image);
                    continue;
                }
                xml.writeStartElement("span");
                writeFormat(xml, run);
                xml.writeCharacters(writable(text.text.mid(from, to - from)));
                xml.writeEndElement();
            }
            xml.writeEndElement();
            start = stop + 1;
        }
    }
    xml.writeEndElement();
    return out;
}

std::optional<StyledText> read(const QString& source, const TextFormat& base) {
    QXmlStreamReader xml(source);
    StyledText result{.base = base};
    if (!xml.readNextStartElement() || xml.name() != u"richtext")
        return std::nullopt;
    int paragraphs = 0;
    bool inParagraph = false;
    TextAlign align = base.align;
    std::vector<Run> open;
    // Sets start and length from the text so far, so whatever the given run held there is
    // overwritten. The characters must be added last, because the run's start is the size before
    // them.
    const auto append = [&](const QString& characters, Run run) {
        run.format.align = align;
        run.start = int(result.text.size());
        run.length = int(characters.size());
        if (run.length > 0)
            result.runs.push_back(run);
        result.text += characters;
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"p") {
                inParagraph = true;
                // A break goes between paragraphs, so three of them give two breaks. It is
                // appended before the new alignment is read and thus carries that of the paragraph
                // it ends.
                if (paragraphs++ > 0)
                    append("\n", open.empty() ? Run{.format = base} : open.back());
                align = textAlignNamed(xml.attributes().value("align").toString().toLower());
                if (!xml.attributes().hasAttribute("align"))
                    align = base.align;
            } else if (xml.name() == u"span") {
                open.push_back(readFormat(xml.attributes(), open.empty() ? base : open.back().format));
            } else if (xml.name() == u"img") {
                const QXmlStreamAttributes a = xml.attributes();
                const InlineImage image{.id = a.value("id").toString(),
                                        .src = a.value("src").toString(),
                                        .width = std::max(0.0, number(a, "width", 0)),
                                        .height = std::max(0.0, number(a, "height", 0))};
                const TextFormat around = open.empty() ? base : open.back().format;
                StyledText placed = StyledText::picture(image, around);
                Run run = placed.runs.front();
                append(placed.text, run);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"span" && !open.empty())
                open.pop_back();
            if (xml.name() == u"p")
                inParagraph = false;
            break;
        // The parser turns plain carriage returns into line feeds itself, but one written as a
        // character reference arrives here. The pair is replaced first, or it would become two
        // breaks.
        case QXmlStreamReader::Characters:
            // Text outside a paragraph is only the blanks between them.
            // A carriage return breaks the line, as in the other readers.
            if (inParagraph)
                append(xml.text().toString().replace("\r\n", "\n").replace('\r', '\n'),
                       open.empty() ? Run{.format = base} : open.back());
            break;
        default: break;
        }
    }
    // An error also ends the loop, so what was read up to it is thrown away here.
    if (xml.hasError())
        return std::nullopt;
    return result;
}

} // namespace lm::display::rich_text
