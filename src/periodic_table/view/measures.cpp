#include "periodic_table/view/measures.h"

#include "platform/display/text/text_layout.h"

namespace lm::kelvorn {

display::TextFormat fitted(display::TextFormat format, const QString& text, double width) {
    while (width > 0 && format.size > 1) {
        const double needed = display::TextLayout(text, format).size().width();
        if (needed <= width)
            break;
        format.size = std::max(1.0, std::floor(format.size * width / needed));
    }
    return format;
}

} // namespace lm::kelvorn
