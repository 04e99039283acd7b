/*
 * Splits a tooltip's text into a shown and a spoken form, and copies a tooltip's look without its
 * texts.
 */
#include "model/records/tool_tip_properties.h"

#include "foundation/util/string_util.h"

#include <QRegularExpression>

namespace lm {

void ToolTipProperties::setTooltip(const QString& text) {
    static const QRegularExpression SpeechTag(R"(@speak\(.+?\))", QRegularExpression::CaseInsensitiveOption);
    if (text.isEmpty())
        return;
    QStringList tags;
    for (const auto& match : SpeechTag.globalMatch(text))
        tags << match.captured();
    _label = StringUtil::trim(QString(text).remove(SpeechTag));
    // "Save @speak(Save the file)" shows "Save" and speaks "@speak(Save the file)".
    _speech = tags.isEmpty() ? _label : tags.join(' ');
}

void ToolTipProperties::setBackgroundCornerRadius(double radius) {
    backgroundCornerRadiusTopLeft = backgroundCornerRadiusTopRight = radius;
    backgroundCornerRadiusBottomLeft = backgroundCornerRadiusBottomRight = radius;
}

Ref<ToolTipProperties> ToolTipProperties::clone() const {
    auto copy = make<ToolTipProperties>(*this);
    // `setTooltip` ignores an empty text, so a control without one would otherwise show the
    // template's.
    copy->_label = copy->_speech = {};
    return copy;
}

} // namespace lm
