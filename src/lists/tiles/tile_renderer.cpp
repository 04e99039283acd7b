/*
 * Turns touch events into a pointer state and taps, and gives picture tiles a thumbnail that fades
 * in. `onTouch` follows the touch whose press it noted, and scrolling, a new item, removal from
 * the stage or the touch's end all go through `abandonTouch` back to rest. Subclasses react in
 * `onPointerChange`, `onTap` and `onScrolling`.
 */
#include "lists/tiles/tile_renderer.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "lists/images/lm_image_loader.h"
#include "platform/display/input/touch_event.h"
#include "platform/kit/lists/list.h"
#include "theme/textures.h"

namespace lm {

using display::TouchPhase;

TileRenderer::TileRenderer() {
    on(display::TouchEvent::TOUCH, this, &TileRenderer::onTouch);
    on(REMOVED_FROM_STAGE, this, &TileRenderer::abandonTouch);
}

void TileRenderer::setOwner(kit::List* owner) {
    if (owner == this->owner())
        return;
    if (auto* former = this->owner())
        former->offAll(this);
    ListRow::setOwner(owner);
    if (!owner)
        return;
    owner->on(kit::Scroller::SCROLL, this, &TileRenderer::abandonTouch);
    owner->on(kit::Scroller::SCROLL_START, this, [this] { onScrolling(true); });
    owner->on(kit::Scroller::SCROLL_COMPLETE, this, [this] { onScrolling(false); });
}

void TileRenderer::setData(const kit::Item& data) {
    // A refresh with the same item leaves a press alive. Another item ends it, so that a press
    // begun on the former item cannot become a tap on the new one.
    if (data != this->data())
        abandonTouch();
    ListRow::setData(data);
}

void TileRenderer::onTouch(const display::TouchEvent& event) {
    const auto* touch = event.touchOn(this, {}, _touchId);
    if (!touch || !isEnabled())
        return abandonTouch();

    if (touch->phase == TouchPhase::Hover) {
        setPointer(Pointer::Hovering);
    } else if (touch->phase == TouchPhase::Began) {
        _touchId = touch->id;
        setPointer(Pointer::Pressing);
    } else if (touch->phase == TouchPhase::Ended) {
        // Worked out before `abandonTouch`, which resets the id that this tests. An id of -1 means
        // that no press began here or that it was abandoned, for instance by scrolling.
        const bool isTap = _touchId >= 0 && !touch->isCancelled && !kit::Scroller::isDraggingAround(*this) &&
                           hitTest(touch->locationIn(this));
        abandonTouch();
        if (isTap)
            onTap();
    }
}

void TileRenderer::setPointer(Pointer pointer) {
    // Reports real changes only, so repeated hover events do not restart a subclass's animation.
    if (std::exchange(_pointer, pointer) != pointer)
        onPointerChange();
}

void TileRenderer::abandonTouch() {
    _touchId = -1;
    setPointer(Pointer::Away);
}

ThumbnailTile::ThumbnailTile(QSizeF size) : pictureSize(size * uiScale()), thumbnail(make<LMImageLoader>()) {
    thumbnail->setClipRect(QRectF({}, pictureSize));
    thumbnail->on(LMImageLoader::COMPLETE, this, &ThumbnailTile::fadeIn);
}

Ref<display::Sprite> ThumbnailTile::makeDecor() const {
    const double u = uiScale();
    const auto decor = make<Sprite>();
    decor->setTouchable(false);
    const auto add = [&](const Ref<DisplayObject>& part, const QRectF& place) {
        kit::place(decor->addChild(part).get(), place);
        return part;
    };
    const auto& shadow = textures().fileBackgroundSkinTextures;
    add(make<display::Scale9Image>(shadow), {-shadow.grid.topLeft(), pictureSize + QSizeF(26, 26) * u});
    add(make<display::Quad>(1, 1, 0x000000),
        {0, pictureSize.height() - CaptionHeight * u, pictureSize.width(), CaptionHeight * u})
        ->setAlpha(0.8);
    add(make<display::Scale9Image>(textures().whiteBorderSkinTextures), {{}, pictureSize});
    return decor;
}

void ThumbnailTile::resetThumbnail() {
    settleThumbnail();
    thumbnail->setSource(QString());
    // A tile may be filled in the middle of a scroll whose start it did not hear, so it asks the
    // list for the present state.
    onScrolling(owner() && owner()->isScrolling());
}

void ThumbnailTile::settleThumbnail() {
    disposeAndClear(_fade);
    thumbnail->setAlpha(thumbnailAlpha());
}

void ThumbnailTile::onScrolling(bool isScrolling) {
    thumbnail->setDelayTextureCreation(isScrolling);
}

void ThumbnailTile::fadeIn() {
    const QSizeF stored = thumbnail->texture()->size();
    // The larger ratio makes the picture cover the whole area. A texture of 300 by 200 in an area
    // of 600 by 304 gives 2 and 1.52; scaled by 2 it is 400 high, and the clip hides what exceeds
    // 304.
    thumbnail->setTextureScale(std::max(pictureSize.width() / stored.width(), pictureSize.height() / stored.height()));
    disposeAndClear(_fade);
    thumbnail->setAlpha(0);
    _fade = TweenUtil::fade(thumbnail, thumbnailAlpha(), 0.25, {}, 0ms, "easeOut");
}

} // namespace lm
