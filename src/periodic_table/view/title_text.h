#pragma once

#include "platform/display/text/text_field.h"

namespace lm::kelvorn {

/// An element's name in the module's title font, standing on a rule.
class TitleText : public display::TextField {
public:
    TitleText(double size, Rgb color);

    /// Shrinks a name that is wider than `maxWidth`, and keeps its descenders just above `ruleY`.
    void show(const QString& name, double ruleY, double maxWidth = Infinity);

private:
    display::TextFormat _fullSize;
};

} // namespace lm::kelvorn
