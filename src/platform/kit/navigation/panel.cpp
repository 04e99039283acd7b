/*
 * Lays out a title bar, and a scroll container that keeps room for such a bar and a footer.
 * `reservedRoom` reports the heights of both, and `draw` then gives them the container's final
 * width.
 */
#include "platform/kit/navigation/panel.h"

namespace lm::kit {

Header::Header() : _title(addChild(make<TextRenderer>())) {
    _title->setTruncates(true);
    followChildren();
}

void Header::setLeftItems(std::vector<Ref<DisplayObject>> items) {
    for (const auto& item : std::exchange(_leftItems, std::move(items)))
        removeChild(item);
    for (const auto& item : _leftItems)
        addChild(item);
    invalidate(Invalid::Data);
}

void Header::setBackgroundSkin(Ref<DisplayObject> skin) {
    replaceBackground(_background, std::move(skin));
    invalidate(Invalid::Style);
}

void Header::draw() {
    QSizeF items(0, 0);
    for (const auto& item : _leftItems) {
        const QSizeF size = measure(item.get());
        item->setX(_padding.left + items.width());
        // The gap follows the last item too, which keeps the title off it. With a left padding of
        // 10, a gap of 5 and items 40 and 30 wide, they stand at 10 and 55, and the title starts
        // at 90 or further right.
        items = {items.width() + size.width() + _gap, std::max(items.height(), size.height())};
    }
    // The limit is set before measuring, so that a long title is cut to the room left over.
    _title->setMaxWidth(std::max(0.0, valueOr(explicitWidth(), maxWidth()) - _padding.horizontal() - items.width()));
    const QSizeF title = measure(_title.get());
    setMeasuredSize(QSizeF(items.width() + title.width(), std::max(items.height(), title.height())) + _padding.size());
    place(_background.get(), localBounds());

    const QRectF room = _padding.inside(actualSize());
    const auto middle = [&](double height) {
        return room.top() + alignedOffset(VAlign::Middle, room.height() - height);
    };
    for (const auto& item : _leftItems)
        item->setY(middle(item->height()));
    // Centred on the whole header, unless that would run into the items.
    const double centred = alignedOffset(HAlign::Center, actualWidth() - title.width());
    _title->setPosition(std::max(centred, room.left() + items.width()), middle(title.height()));
}

Panel::Panel() : _header(addChild(make<Header>())) {}

void Panel::setFooter(Ref<Control> footer) {
    removeChild(std::exchange(_footer, footer));
    if (footer)
        addChild(footer);
    invalidate(Invalid::Data);
}

Insets Panel::reservedRoom() {
    return {.top = measure(_header.get()).height(), .bottom = measure(_footer.get()).height()};
}

void Panel::draw() {
    // This comes first because the header and footer take the width it settles.
    ScrollContainer::draw();
    _header->setWidth(actualWidth());
    _header->validate();
    if (!_footer)
        return;
    _footer->setWidth(actualWidth());
    // Measured after the width is set, as the height may change with it.
    _footer->setY(actualHeight() - measure(_footer.get()).height());
}

} // namespace lm::kit
