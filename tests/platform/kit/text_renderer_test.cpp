#include "platform/kit/text/text_renderer.h"
#include "support/harness.h"
#include "support/heap.h"

namespace lm::kit {
namespace {

using TextRendering = test::Harness;

TEST_F(TextRendering, AnHtmlTextOfAFileIsReadOnlyAsFarAsItsBoxCouldShow) {
    LM_REQUIRE_HEAP_COUNTED();
    // Some 5 million characters of markup, as a file may hold in a text shown as HTML: the box shows a few lines.
    const QString html = QString("<p><b>Neon</b> glows red</p>").repeated(200'000);
    for (const bool wraps : {false, true}) {
        const auto text = show(make<TextRenderer>());
        text->setIsHtml(true);
        text->setWordWrap(wraps);
        text->setMaxWidth(300);
        text->setText(html);
        const std::int64_t peak = test::heapPeakOf([&] { text->validate(); });
        std::cout << (wraps ? "wrapping" : "one line") << ": " << peak / 1024 << " KiB at most while it set its lines"
                  << std::endl;
        // Some 11 MB of source: reading all of it into styled text takes some 300 MB.
        EXPECT_LT(peak, 64 * test::MiB) << "wraps " << wraps;
        EXPECT_TRUE(text->layout().text().startsWith("Neon glows red")) << "wraps " << wraps;
    }
}

} // namespace
} // namespace lm::kit
