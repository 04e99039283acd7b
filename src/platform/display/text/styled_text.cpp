#include "platform/display/text/styled_text.h"

#include "platform/display/text/fonts.h"
#include "platform/runtime/folders.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace lm::display {
namespace {

using Run = StyledText::Run;
using Attributes = QHash<QString, QString>;

QString decodeEntities(const QString& text) {
    if (!text.contains('&'))
        return text;
    static const QRegularExpression entity("&#?\\w{1,10};");
    QString result;
    qsizetype done = 0;
    for (const auto& match : entity.globalMatch(text)) {
        result += text.mid(done, match.capturedStart() - done);
        // The brackets keep an entity that stands for white space from being trimmed away.
        const QString decoded = QTextDocumentFragment::fromHtml('[' + match.captured() + ']').toRawText();
        result += decoded.mid(1, decoded.size() - 2);
        done = match.capturedEnd();
    }
    return result + text.mid(done);
}

Attributes readAttributes(const QString& source) {
    static const QRegularExpression pattern(R"(([\w-]+)\s*=\s*(?|"([^"]*)\"|'([^']*)'|([^\s>]+)))");
    Attributes attributes;
    for (const auto& match : pattern.globalMatch(source))
        attributes.insert(match.captured(1).toLower(), decodeEntities(match.captured(2)));
    return attributes;
}

double readPixels(QString value, double fallback) {
    bool ok = false;
    const double number = value.remove("px").remove("pt").toDouble(&ok);
    return ok && std::abs(number) < 10000 ? number : fallback;
}

void applyProperty(TextFormat& format, const QString& name, const QString& value) {
    if (name == "color") {
        if (const QColor color(value); color.isValid())
            format.color = color.rgb() & 0xFFFFFF;
    } else if (name == "font-family") {
        format.font = value.section(',', 0, 0).remove('"').remove('\'').trimmed();
    } else if (name == "font-size") {
        const bool isRelative = value.startsWith('+') || value.startsWith('-');
        format.size = isRelative ? format.size + readPixels(value, 0) : readPixels(value, format.size);
    } else if (name == "font-weight") {
        format.bold = value == "bold" || value.toInt() >= 600;
    } else if (name == "font-style") {
        format.italic = value == "italic";
    } else if (name == "text-decoration") {
        format.underline = value == "underline";
    } else if (name == "text-align") {
        format.align = textAlignNamed(value.toLower());
    } else if (name == "letter-spacing") {
        format.letterSpacing = readPixels(value, format.letterSpacing);
    } else if (name == "leading") {
        format.leading = readPixels(value, format.leading);
    }
}

void applyDeclarations(TextFormat& format, const QString& declarations) {
    for (const QString& declaration : declarations.split(';', Qt::SkipEmptyParts))
        applyProperty(format, declaration.section(':', 0, 0).trimmed().toLower(),
                      declaration.section(':', 1).trimmed());
}

/// Declarations by selector: the built-in meaning of the tags, then the sheet.
QHash<QString, QString> readRules(const QString& styleSheet) {
    static const QRegularExpression rule(R"(([^{}]+)\{([^{}]*)\})");
    const QString builtIn =
        "b,strong,h1,h2,h3,h4,h5,h6{font-weight:bold} i,em{font-style:italic} u{text-decoration:underline}";
    QHash<QString, QString> rules;
    const QString source = builtIn + styleSheet;
    for (const auto& match : rule.globalMatch(source))
        for (const QString& selector : match.captured(1).split(','))
            rules[selector.trimmed().toLower().remove(":link")] += match.captured(2) + ';';
    return rules;
}

bool isBlock(const QString& tag) {
    static const QStringList blocks{"p", "div", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6"};
    return blocks.contains(tag);
}

bool isWordCharacter(QChar character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_';
}

/// One piece of markup: a comment or declaration (no tag), or an opening or closing tag with its attribute text.
struct Markup {
    qsizetype start = 0;
    qsizetype end = 0;
    bool closes = false;
    QStringView tag;
    QStringView attributes;
};

/// Finds the pieces of markup of an HTML text in order, reading no further than the next one: a comment is from
/// "<!--" to the first "-->", a declaration from "<!" or "<?" to the next ">", a tag from "<" and an optional "/",
/// a letter and word characters to the next ">"; a "<" that begins none of these, or meets another "<" first, is
/// text.
class MarkupScanner {
public:
    explicit MarkupScanner(QStringView html) : _html(html) {}

    std::optional<Markup> next(qsizetype from) {
        for (qsizetype at = _html.indexOf('<', from); at >= 0; at = _html.indexOf('<', at + 1))
            if (auto found = markupAt(at))
                return found;
        return std::nullopt;
    }

private:
    std::optional<Markup> markupAt(qsizetype at) {
        const qsizetype size = _html.size();
        if (_html.mid(at).startsWith(u"<!--") && (_noCommentEndFrom < 0 || at + 4 < _noCommentEndFrom)) {
            // Once no comment end lies ahead, none lies ahead of a later comment either.
            if (const qsizetype close = _html.indexOf(u"-->", at + 4); close >= 0)
                return Markup{.start = at, .end = close + 3};
            _noCommentEndFrom = at + 4;
        }
        qsizetype index = at + 1;
        if (index < size && (_html[index] == '!' || _html[index] == '?')) {
            const qsizetype close = untilBracket(index + 1);
            return close < size && _html[close] == '>' ? std::optional(Markup{.start = at, .end = close + 1})
                                                       : std::nullopt;
        }
        const bool closes = index < size && _html[index] == '/';
        index += closes ? 1 : 0;
        if (index >= size || !isWordCharacter(_html[index]) || _html[index].isDigit() || _html[index] == '_')
            return std::nullopt;
        const qsizetype nameStart = index;
        while (index < size && isWordCharacter(_html[index]))
            ++index;
        const qsizetype close = untilBracket(index);
        if (close >= size || _html[close] != '>')
            return std::nullopt;
        return Markup{.start = at,
                      .end = close + 1,
                      .closes = closes,
                      .tag = _html.mid(nameStart, index - nameStart),
                      .attributes = _html.mid(index, close - index)};
    }

    /// The first "<" or ">" at or after the index, or the end.
    qsizetype untilBracket(qsizetype index) const {
        while (index < _html.size() && _html[index] != '<' && _html[index] != '>')
            ++index;
        return index;
    }

    QStringView _html;
    qsizetype _noCommentEndFrom = -1;
};

class HtmlReader {
public:
    HtmlReader(const TextFormat& format, const QString& styleSheet, bool condenseWhite, qsizetype most)
        : _rules(readRules(styleSheet)), _condenseWhite(condenseWhite), _most(most) {
        _result.base = format;
        _open.push_back({{}, Run{.format = format}});
    }

    StyledText read(const QString& html) {
        MarkupScanner scanner(html);
        qsizetype done = 0;
        while (!isFull()) {
            const auto markup = scanner.next(done);
            addTextOf(QStringView(html).mid(done, (markup ? markup->start : html.size()) - done));
            if (!markup || isFull())
                break;
            done = markup->end;
            const QString tag = markup->tag.toString().toLower();
            if (tag.isEmpty())
                continue;
            if (markup->closes)
                close(tag);
            else
                open(tag, markup->attributes.toString());
        }
        return std::move(_result);
    }

private:
    bool isFull() const { return _most >= 0 && _result.text.size() > _most; }

    /// A run of text between markup, taken in pieces that grow while the text is read only so far: a piece never ends
    /// within an entity, a line end of two characters or a pair of surrogates.
    void addTextOf(QStringView text) {
        if (_most < 0)
            return addText(text.toString());
        for (qsizetype from = 0, piece = std::max<qsizetype>(64, _most - _result.text.size() + 1);
             from < text.size() && !isFull(); piece *= 2) {
            qsizetype to = std::min(text.size(), from + piece);
            if (to < text.size()) {
                // The longest entity that is decoded is 13 characters long.
                const qsizetype ampersand = text.mid(from, to - from).lastIndexOf('&');
                if (ampersand >= 0 && to - (from + ampersand) < 13 &&
                    !text.mid(from + ampersand, to - from - ampersand).contains(';'))
                    to = ampersand > 0 ? from + ampersand : std::min(text.size(), from + 13);
                if (to < text.size() && (text[to - 1] == '\r' || text[to - 1].isHighSurrogate()))
                    ++to;
            }
            addText(text.mid(from, to - from).toString());
            from = to;
        }
    }

    struct Element {
        QString tag;
        Run style;
    };

    void open(const QString& tag, const QString& attributeText) {
        if (tag == "br")
            return append("\n");
        if (tag == "img")
            return addImage(readAttributes(attributeText));
        if (isBlock(tag) && !isAtLineStart())
            _owesBreak = true;
        if (attributeText.endsWith('/') && !attributeText.contains('='))
            return;
        _open.push_back({tag, styleFor(tag, readAttributes(attributeText))});
        if (tag == "li")
            append(u"\u2022 "_qs);
    }

    Run styleFor(const QString& tag, const Attributes& attributes) const {
        Run style = _open.back().style;
        if (tag == "sup")
            style.script = StyledText::Script::Super;
        if (tag == "sub")
            style.script = StyledText::Script::Sub;
        if (tag == "a")
            style.href = attributes.value("href");
        applyDeclarations(style.format, _rules.value(tag));
        for (const QString& name : attributes.value("class").toLower().split(' ', Qt::SkipEmptyParts))
            applyDeclarations(style.format, _rules.value('.' + name));
        constexpr std::pair<const char*, const char*> Presentational[] = {
            {"face", "font-family"}, {"size", "font-size"}, {"color", "color"}, {"align", "text-align"}};
        for (const auto& [attribute, property] : Presentational)
            if (attributes.contains(attribute))
                applyProperty(style.format, property, attributes[attribute]);
        applyDeclarations(style.format, attributes.value("style"));
        if (isSuperscriptFont(style.format.font))
            style.script = StyledText::Script::Super;
        return style;
    }

    void close(const QString& tag) {
        const auto element = std::find_if(_open.rbegin(), _open.rend(), [&](const Element& e) { return e.tag == tag; });
        if (element == _open.rend())
            return;
        if (isBlock(tag) && (tag == "p" || !isAtLineStart())) {
            payBreak();
            _owesBreak = true;
        }
        _open.erase(std::prev(element.base()), _open.end());
    }

    void addText(QString text) {
        const QString& tag = _open.back().tag;
        if (tag == "style" || tag == "script" || tag == "title")
            return;
        if (_condenseWhite) {
            static const QRegularExpression white("[ \\t\\r\\n]+");
            text.replace(white, " ");
            if (text.startsWith(' ') && (isAtLineStart() || _result.text.endsWith(' ')))
                text.remove(0, 1);
        }
        if (!text.isEmpty())
            append(decodeEntities(text.replace("\r\n", "\n").replace('\r', '\n')));
    }

    void addImage(const Attributes& attributes) {
        InlineImage image{.id = attributes.value("id"), .src = attributes.value("src")};
        image.width = std::max(0.0, readPixels(attributes.value("width"), 0));
        image.height = std::max(0.0, readPixels(attributes.value("height"), 0));
        if ((image.width <= 0 || image.height <= 0) && !image.src.isEmpty()) {
            QSizeF natural =
                localImageFile(image.src).isEmpty() ? QSizeF() : QSizeF(QImageReader(localImageFile(image.src)).size());
            if (natural.isValid() && image.width <= 0 && image.height > 0)
                natural = {natural.width() * image.height / natural.height(), image.height};
            else if (natural.isValid() && image.height <= 0 && image.width > 0)
                natural = {image.width, natural.height() * image.width / natural.width()};
            if (natural.isValid())
                image.width = natural.width(), image.height = natural.height();
        }
        // Without an id and without room, it is nothing the program could use.
        if (image.id.isEmpty() && (image.width <= 0 || image.height <= 0))
            return;
        payBreak();
        StyledText placed = StyledText::picture(image, _open.back().style.format);
        Run run = placed.runs.front();
        run.href = _open.back().style.href;
        run.start = int(_result.text.size());
        _result.runs.push_back(run);
        _result.text += placed.text;
    }

    bool isAtLineStart() const { return _owesBreak || _result.text.isEmpty() || _result.text.endsWith('\n'); }

    // A block's closing break is written only when something follows, so the text never ends in an empty line.
    void payBreak() {
        if (std::exchange(_owesBreak, false))
            append("\n");
    }

    void append(const QString& text) {
        payBreak();
        Run run = _open.back().style;
        run.start = int(_result.text.size());
        run.length = int(text.size());
        _result.runs.push_back(run);
        _result.text += text;
    }

    QHash<QString, QString> _rules;
    bool _condenseWhite;
    qsizetype _most;
    bool _owesBreak = false;
    std::vector<Element> _open;
    StyledText _result;
};

} // namespace

TextAlign textAlignNamed(const QString& name) {
    if (name == "center")
        return TextAlign::Center;
    if (name == "right")
        return TextAlign::Right;
    return name == "justify" ? TextAlign::Justify : TextAlign::Left;
}

StyledText StyledText::plain(const QString& text, const TextFormat& format) {
    StyledText result{.text = text, .runs = {Run{.length = int(text.size()), .format = format}}, .base = format};
    result.text.replace("\r\n", u"\u200B\n"_qs).replace('\r', '\n');
    return result;
}

StyledText StyledText::picture(const InlineImage& image, const TextFormat& around) {
    return {
        .text = QString(QChar(0x00A0)), .runs = {Run{.length = 1, .format = around, .image = image}}, .base = around};
}

QString localImageFile(const QString& src) {
    const QUrl url(src);
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (QDir::isAbsolutePath(src))
        path = src;
    // Anything with a scheme other than a file's is never read; a relative path is one of the program's files.
    else if (url.scheme().isEmpty())
        path = runtime::installationPath(src);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

StyledText StyledText::fromHtml(const QString& html, const TextFormat& format, const QString& styleSheet,
                                bool condenseWhite, qsizetype most) {
    return HtmlReader(format, styleSheet, condenseWhite, most).read(html);
}

const TextFormat& StyledText::formatAt(int index) const {
    const auto after = std::ranges::upper_bound(runs, index, {}, &Run::start);
    return after == runs.begin() ? base : std::prev(after)->format;
}

QString StyledText::toHtml() const {
    QString html;
    for (const Run& run : runs) {
        if (run.image) {
            const InlineImage& image = *run.image;
            QString tag = "<img";
            if (!image.id.isEmpty())
                tag += " id=\"" + image.id.toHtmlEscaped() + '"';
            if (!image.src.isEmpty())
                tag += " src=\"" + image.src.toHtmlEscaped() + '"';
            tag += QString(" width=\"%1\" height=\"%2\">").arg(image.width).arg(image.height);
            html += run.href.isEmpty() ? tag : "<a href=\"" + run.href.toHtmlEscaped() + "\">" + tag + "</a>";
            continue;
        }
        const TextFormat& f = run.format;
        QStringList style;
        if (f.font != base.font)
            style << "font-family:" + f.font;
        if (f.size != base.size)
            style << "font-size:" + QString::number(f.size) + "px";
        if (f.color != base.color)
            style << QString("color:#%1").arg(f.color & 0xFFFFFF, 6, 16, QChar('0'));
        if (f.bold != base.bold)
            style << (f.bold ? "font-weight:bold" : "font-weight:normal");
        if (f.italic != base.italic)
            style << (f.italic ? "font-style:italic" : "font-style:normal");
        if (f.underline != base.underline)
            style << (f.underline ? "text-decoration:underline" : "text-decoration:none");
        if (f.align != base.align) {
            constexpr const char* Names[] = {"left", "center", "right", "justify"};
            style << QString("text-align:") + Names[int(f.align)];
        }
        if (f.letterSpacing != base.letterSpacing)
            style << "letter-spacing:" + QString::number(f.letterSpacing) + "px";
        if (f.leading != base.leading)
            style << "leading:" + QString::number(f.leading) + "px";
        QString piece = text.mid(run.start, run.length).toHtmlEscaped();
        if (!style.isEmpty())
            piece = "<span style=\"" + style.join(';').toHtmlEscaped() + "\">" + piece + "</span>";
        if (run.script == Script::Super)
            piece = "<sup>" + piece + "</sup>";
        else if (run.script == Script::Sub)
            piece = "<sub>" + piece + "</sub>";
        if (!run.href.isEmpty())
            piece = "<a href=\"" + run.href.toHtmlEscaped() + "\">" + piece + "</a>";
        html += piece;
    }
    return html;
}

} // namespace lm::display
