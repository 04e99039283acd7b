#include "periodic_table/view/measures.h"

#include "platform/display/text/shown_text.h"
#include "platform/display/text/text_layout.h"

namespace lm::kelvorn {

display::TextFormat fitted(display::TextFormat format, const QString& text, double width) {
    // A name of the language archive may be of any length: no more of it fits at the smallest size than this.
    const QString shown = display::shownPart(text, display::roomAcross(width, 1, false));
    while (width > 0 && format.size > 1) {
        const double needed = display::TextLayout(shown, format).size().width();
        if (needed <= width)
            break;
        format.size = std::max(1.0, std::floor(format.size * width / needed));
    }
    return format;
}

} // namespace lm::kelvorn
