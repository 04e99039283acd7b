#include "fuzz/targets.h"

#include "platform/display/text/char_restriction.h"
#include "platform/display/text/rich_text_xml.h"

namespace lm::test {
namespace {

using namespace display;

/// Reads the bytes as a text field's rich text; what it reads must write out and read back as the same text. A range
/// that cuts a pair of surrogates in two writes without the half at its edge, which XML cannot hold.
void readRichText(const QByteArray& input) {
    const TextFormat base{.size = 14};
    const auto read = rich_text::read(QString::fromUtf8(input), base);
    if (!read)
        return;
    const int size = int(read->text.size());
    for (const auto [begin, end] : {std::pair{0, size}, {size / 3, size - size / 3}}) {
        QString expected = read->text.mid(begin, end - begin);
        if (!expected.isEmpty() && expected.back().isHighSurrogate())
            expected.chop(1);
        if (!expected.isEmpty() && expected.front().isLowSurrogate())
            expected.remove(0, 1);
        const auto again = rich_text::read(rich_text::write(*read, begin, end), base);
        if (!again || again->text != expected)
            qFatal("Rich text did not read back as it was written");
    }
}

QByteArrayList richTextSeeds() {
    const StyledText styled = StyledText::fromHtml(
        R"(<p align="center">One <b>two</b> <a href="event:x"><i>three</i></a></p><p>x<sup>2</sup> )"
        R"(<img id="p" width="10" height="12"> &amp; <font color="#ff0000" size="20">four</font></p>)",
        {});
    return {rich_text::write(styled, 0, int(styled.text.size())).toUtf8(),
            R"(<richtext version="1"><p><span size="9999" bold="1">a</span><img width="-1"/></p><p/></richtext>)"};
}

/// The first line is the pattern, the rest the text typed.
void readRestriction(const QByteArray& input) {
    const QString all = QString::fromUtf8(input);
    const CharRestriction restriction(all.section('\n', 0, 0));
    const QString typed = all.section('\n', 1);
    const QString kept = restriction.filter(typed);
    if (kept.size() > typed.size() || restriction.filter(kept) != kept)
        qFatal("A restriction let through what it takes out");
}

QByteArrayList restrictionSeeds() {
    return {"A-Z^Q\nPQR", "^\\-\\^\\\\a-\nx-^\\a", "z-a0-9\xC3\xA4-\xC3\xB6\n\xC3\xA5 9"};
}

const FuzzTargets TextFieldTargets{
    "text_field",
    {{"rich_text", readRichText, richTextSeeds}, {"text_restriction", readRestriction, restrictionSeeds}}};

} // namespace
} // namespace lm::test
