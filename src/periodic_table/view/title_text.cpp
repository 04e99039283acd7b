/*
 * Sets a name in the title font, shrunk to fit and placed by its baseline.
 */
#include "periodic_table/view/title_text.h"

#include "periodic_table/assets/app_assets.h"
#include "periodic_table/view/measures.h"
#include "platform/display/text/bitmap_font.h"

namespace lm::kelvorn {

TitleText::TitleText(double size, Rgb color)
    : _fullSize{.font = AppAssets::titleFont()->name(), .size = size, .color = color} {
    setFormat(_fullSize);
}

void TitleText::show(const QString& name, double ruleY, double maxWidth) {
    constexpr double DescenderShare = 0.26;
    setText(name);
    // Fitting starts from the full size each time, so shrinking never accumulates; the position
    // below depends on the fitted size.
    setFormat(fitted(_fullSize, name, maxWidth));
    setY(roundHalfUp(ruleY - DescenderShare * fontSize() - layout().baseline()));
}

} // namespace lm::kelvorn
