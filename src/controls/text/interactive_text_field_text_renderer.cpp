/*
 * Draws HTML text and lays an invisible button over each line of its links. Every draw collects
 * the addresses and rectangles from the fresh layout, leaves out the inert addresses and compares
 * the rest with the present buttons. They are replaced together when an address or a rectangle
 * differs, and kept otherwise. A press opens the address in the browser.
 */
#include "controls/text/interactive_text_field_text_renderer.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/util/html_entities.h"
#include "platform/runtime/desktop.h"

#include <QRegularExpression>

namespace lm {

namespace {

/// An anchor tag in upper case is mere markup.
QStringList inertAddresses(const QString& html) {
    // Only the "A" must be a capital; "href" may have either case. The address is decoded so that
    // it can be compared with those in the layout.
    static const QRegularExpression anchor(R"(<A\s[^>]*(?i:href)=["']([^"']*))");
    QStringList addresses;
    for (const auto& match : anchor.globalMatch(html))
        addresses << HtmlEntities::decode(match.captured(1));
    return addresses;
}

} // namespace

LinkButton::LinkButton() {
    editSkins().normal = makeHitArea(10, 10);
    setUseHandCursor(true);
}

InteractiveTextFieldTextRenderer::InteractiveTextFieldTextRenderer() {
    setIsQuickHitAreaEnabled(false);
    setTouchable(true);
    setIsHtml(true);
}

void InteractiveTextFieldTextRenderer::refreshHyperlinks() {
    std::vector<Hyperlink> links;
    std::vector<QString> shown;
    const QStringList inert = inertAddresses(text());
    for (const auto& link : layout().links())
        if (!inert.contains(link.href))
            for (const QRectF& line : layout().rangeBounds(link.start, link.start + link.length)) {
                // A link over two lines gives two entries with the same address. The button stays
                // null until it is known that new ones are needed.
                links.push_back({link.href, nullptr, line});
                // Runs parallel to links, and holds the words of the whole link even for one line
                // of it.
                shown.push_back(layout().text().mid(link.start, link.length).simplified());
            }

    // Buttons that are still right stay, so that a redraw loses neither a press nor the focus.
    if (std::ranges::equal(links, _hyperlinks, [](const Hyperlink& a, const Hyperlink& b) {
            return a.href == b.href && a.boundaries == b.boundaries;
        }))
        return;

    for (const auto& former : std::exchange(_hyperlinks, std::move(links)))
        former.button->dispose();
    for (auto& link : _hyperlinks) {
        link.button = addChild(make<LinkButton>());
        // The screen reader says the words of the link.
        link.button->setSpeech(shown.at(&link - _hyperlinks.data()));
        // The address is captured by value, as the entry it comes from goes when the list is
        // replaced.
        link.button->on(kit::Button::TRIGGERED, this, [href = link.href] { runtime::desktop().openUrl(href, {}); });
        kit::place(link.button.get(), link.boundaries);
    }
}

void InteractiveTextFieldTextRenderer::draw() {
    // The links are read from the layout, so the text must be drawn first.
    TextRenderer::draw();
    refreshHyperlinks();
}

} // namespace lm
