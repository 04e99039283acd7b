/*
 * Turns the item of a row into what it shows, by asking the owning list for a description. New
 * data merely invalidates the row; its next draw first fills the label, icon and accessory and
 * then places the parts, whose sizes depend on that content. The header does the same with a
 * single label over a background.
 */
#include "platform/kit/lists/default_item_renderer.h"

#include "platform/kit/base/image_loader.h"
#include "platform/kit/lists/list.h"

namespace lm::kit {

DefaultItemRenderer::DefaultItemRenderer()
    : _iconLoader(make<ImageLoader>()), _accessory(addChild(make<TextRenderer>())) {
    setHorizontalAlign(HAlign::Left);
}

void DefaultItemRenderer::trigger() {
    // A listener may dispose of the row and drop the last reference to it, so it is held here and
    // checked before the selection is touched.
    const auto keptAlive = ref(this);
    dispatch(TRIGGERED);
    // With multiple selection a trigger toggles the row. Otherwise it selects, and triggering a
    // selected row leaves it selected.
    if (!isDisposed() && owner() && owner()->isSelectable())
        setIsSelected(!owner()->allowMultipleSelection() || !isSelected());
}

void DefaultItemRenderer::commitData() {
    // A row without an owner gets an empty look, which clears its texts.
    const ItemLook look = owner() ? owner()->describe(data()) : ItemLook{};
    setLabel(look.label);
    _accessory->setText(look.accessory);
    if (!_itemHasIcon)
        return;
    _iconLoader->setSource(look.icon);
    // A ready display object wins over a texture, which needs the loader to show it; with neither,
    // the icon of an earlier item is removed.
    editIcons().normal = look.iconObject ? look.iconObject : look.icon ? _iconLoader : nullptr;
}

// The gap counts only when there is a text: an accessory 40 wide with a gap of 10 reserves 50, an
// empty one nothing.
Insets DefaultItemRenderer::reservedRoom() {
    const double room = _accessory->text().isEmpty()
                            ? 0
                            : measure(_accessory.get()).width() + (std::isfinite(_accessoryGap) ? _accessoryGap : 0);
    return _accessoryPosition == Side::Left ? Insets{.left = room} : Insets{.right = room};
}

double DefaultItemRenderer::reservedHeight() {
    return _accessory->text().isEmpty() ? 0 : _accessory->height();
}

void DefaultItemRenderer::draw() {
    if (isInvalid(Invalid::Data))
        commitData();
    Button::draw();
    // Follows the button's draw, because the accessory is placed within the row's actual size.
    const QRectF room = padding().inside(actualSize());
    _accessory->setPosition(_accessoryPosition == Side::Left ? room.left() : room.right() - _accessory->width(),
                            room.top() + alignedOffset(VAlign::Middle, room.height() - _accessory->height()));
}

void DefaultItemRenderer::onDispose() {
    // When items bring no icons, those in `editIcons()` were supplied from outside and are not
    // released here.
    if (_itemHasIcon)
        releaseIcons();
    // The constructor does not add the loader as a child, so it is disposed of explicitly.
    _iconLoader->dispose();
    Button::onDispose();
}

DefaultHeaderRenderer::DefaultHeaderRenderer() : _label(addChild(make<TextRenderer>())) {
    _label->setTruncates(true);
    followChildren();
}

void DefaultHeaderRenderer::setBackgroundSkin(Ref<DisplayObject> skin) {
    replaceBackground(_background, std::move(skin));
    invalidate(Invalid::Style);
}

void DefaultHeaderRenderer::commitData() {
    _label->setText(owner() ? owner()->describe(data()).label : QString());
}

void DefaultHeaderRenderer::draw() {
    if (isInvalid(Invalid::Data))
        commitData();
    absorbInvalidation();
    // Without a fixed width this is unset, and the label takes the width of its text; with one, a
    // longer text is truncated.
    _label->setWidth(sizeBounds().less(_padding.size()).fixed.width());
    const QSizeF text = measure(_label.get());
    setMeasuredSize((_label->text().isEmpty() ? QSizeF(0, 0) : text) + _padding.size());
    const QRectF room = _padding.inside(actualSize());
    _label->setPosition(room.left(), room.top() + alignedOffset(VAlign::Middle, room.height() - text.height()));
    // Comes after `setMeasuredSize`, so that the background covers the size found in this draw.
    place(_background.get(), localBounds());
}

} // namespace lm::kit
