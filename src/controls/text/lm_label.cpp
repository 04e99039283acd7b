/*
 * Keeps two texts apart: the full one in `_orgText` and the one that Label shows, which may be a
 * shortened copy. Setting a text or a width limit ends in validate(), and draw() then measures the
 * label and calls shorten() if it is too wide. Shortening writes only through Label::setText(), so
 * the full text survives it.
 */
#include "controls/text/lm_label.h"

#include "controls/text/interactive_text_field_text_renderer.h"
#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "platform/core/property_table.h"
#include "theme/lumetras_fonts.h"

namespace lm {

LMLabel::LMLabel(double size, Rgb color, bool bold, TextAlign align, bool hasHTMLLinks, bool adjustFontSize)
    : _bold(bold), _hasHTMLLinks(hasHTMLLinks) {
    if (adjustFontSize || !isSet(size))
        size = fonts().adjustFontSize(size);
    textRenderer().setFormat(LumetrasFonts::format(size, color, bold, align));
    setIsQuickHitAreaEnabled(!hasHTMLLinks);
    if (hasHTMLLinks)
        setTextRenderer(make<InteractiveTextFieldTextRenderer>());
}

void LMLabel::setText(const QString& text) {
    _orgText = text;
    Label::setText(text);
    invalidate(kit::Invalid::Data);
    validate();
}

void LMLabel::setMaximalWidth(double width) {
    _maximalWidth = toInt(width);
    setWidth(Unset);
    // Starts again from the full text, so that a wider limit can bring back characters that an
    // earlier one cut.
    LMLabel::setText(_orgText);
}

void LMLabel::setSize(double size) {
    textRenderer().editFormat().size = _useBitmapFonts || !isSet(size) ? fonts().adjustFontSize(size) : size;
}

void LMLabel::setUseBitmapFonts(bool use) {
    _useBitmapFonts = use;
    if (use && dynamic_cast<InteractiveTextFieldTextRenderer*>(&textRenderer()))
        setTextRenderer(make<kit::TextRenderer>());
}

void LMLabel::validate() {
    try {
        Label::validate();
    } catch (const std::exception& error) {
        Log::print(QString("LMLabel.validate(): ") + error.what());
    }
}

const PropertyTable& LMLabel::properties() const {
    static const PropertyTable table{
        Label::properties(),
        {property("text", &LMLabel::text, &LMLabel::setText), property("color", &LMLabel::color, &LMLabel::setColor)}};
    return table;
}

void LMLabel::draw() {
    Label::draw();
    if (_maximalWidth > 0 && !isSet(explicitWidth()) && actualWidth() > _maximalWidth)
        shorten();
}

void LMLabel::shorten() {
    const QString shown = Label::text();
    const auto showFirst = [&](qsizetype count) {
        if (count > 0 && shown[count - 1].isHighSurrogate())
            --count;
        Label::setText(shown.left(count) + "...");
        Label::draw();
    };
    // The longest beginning that fits, of those that are at least four characters short.
    qsizetype fitting = 0;
    // Binary search between a length taken to fit and one that is not allowed. For 20 characters
    // `tooLong` starts at 17, so at most 16 stay and the dots make 19; the first try is 8. With
    // three characters or fewer the loop is skipped and only the dots show.
    qsizetype tooLong = shown.size() - 3;
    while (tooLong - fitting > 1) {
        const qsizetype middle = (fitting + tooLong) / 2;
        showFirst(middle);
        (actualWidth() > _maximalWidth ? tooLong : fitting) = middle;
    }
    // The last try may have been too wide, so the best length is set again.
    showFirst(fitting);
}

} // namespace lm
