/*
 * Draws one row of a scene element list and turns taps on it into events for the row's owner. The
 * children are made once in `initialize`, filled from the item in `commitData`, placed in
 * `postLayout` and recoloured by `refreshLook`. A touch is tied to one part of the row when it
 * begins and acts through `tap` when it ends. There the item's flag is written before the event
 * goes out, so a listener reads the new state from the item.
 */
#include "player/panels/lists/scene_element_row.h"

#include "animator/structure/elements.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/kit/lists/list.h"
#include "theme/lumetras_fonts.h"

namespace lm::player {

using display::TouchEvent;
using display::TouchPhase;

SceneElementRow::SceneElementRow() : _textures(make<TextureManager>()) {
    setHeight(Height * uiScale());
    setIsQuickHitAreaEnabled(false);
}

void SceneElementRow::initialize() {
    kit::GroupItemRenderer::initialize();
    const double s = uiScale();
    const auto quad = [this](double width, double height, Rgb color) {
        const auto q = addChild(make<display::Quad>(width, height, color));
        q->setTouchable(false);
        return q;
    };
    // The widths of 100 only last until `postLayout` stretches these quads to the row. The order
    // of adding is the order of drawing, so the highlight covers the background but not the label.
    _background = quad(100, Height * s, 0xFFFFFF);
    // The one quad that takes touches: it spans the whole row, so a press beside the label, eye or
    // arrow still has a target.
    _background->setTouchable(true);
    _highlight = quad(100, Height * s, 0xA0B8CE);
    _line = quad(100, 2 * s, 0xCCCCCC);
    _line->setY(86 * s);
    _separator = quad(2 * s, Height * s, 0xEEEEEE);
    _marker = quad(4 * s, Height * s, SelectedLabelColor);
    _label = addChild(make<display::TextField>(
        QString(), display::TextFormat{.font = LumetrasFonts::myriadRegular, .size = 32 * s, .color = LabelColor}));
    _label->setWordWrap(false);
    _arrow = addChild(_textures->getImage("scene-row-arrow", 0xCCCCCC));
    on(TouchEvent::TOUCH, this, &SceneElementRow::onTouch);
}

// Asks the scene element itself, not the row's item, whose own `isSelected` is a separate state.
// False for a row without an element.
bool SceneElementRow::elementIsSelected() const {
    const auto item = model();
    const auto element = item ? as<animator::ElementBase>(item->elementBase) : nullptr;
    return element && element->isSelected();
}

bool SceneElementRow::mayShowSelected() const {
    const auto item = model();
    return item && (!callbackAllowSelection || callbackAllowSelection(*item));
}

void SceneElementRow::commitData() {
    const auto item = model();
    // The row can be given another item while a finger is down. Forgetting the part makes the end
    // of that touch do nothing, as `tap` ignores `Part::None`.
    _pressed = Part::None;
    if (!item || !owner()) {
        _label->setText({});
        _arrow->setVisible(false);
        if (_eye)
            _eye->setVisible(false);
        return;
    }
    _label->setText(item->label);
    _arrow->setVisible(item->hasChildren);
    // A row with children never gets an eye, so eye and arrow exclude each other and `postLayout`
    // can give either one the full square at its end of the row.
    const bool showsEye = item->isToggleable && !item->hasChildren && !item->iconTexture.isEmpty();
    // The image is made on first need and replaced only when the texture name changes; otherwise
    // it is merely hidden and kept for the next item.
    if (showsEye && (!_eye || _eyeTexture != item->iconTexture)) {
        if (_eye)
            _eye->removeFromParent(true);
        _eyeTexture = item->iconTexture;
        _eye = addChild(_textures->getImage(_eyeTexture, 0x999999));
    }
    if (_eye)
        _eye->setVisible(showsEye);
    refreshLook();
}

void SceneElementRow::refreshLook() {
    const auto item = model();
    // `setVisibleFlag` may come before `initialize` has made the children.
    if (!item || !_label)
        return;
    // For items with `selectOnToggle` the element's selection counts as being on, and the item's
    // own flag is not looked at.
    const bool visible = item->selectOnToggle ? elementIsSelected() : item->isVisible();
    const bool highlighted = item->hasChildren && visible && mayShowSelected();
    _highlight->setVisible(highlighted);
    _label->setColor(highlighted ? 0xFFFFFF : (item->isSelected() ? SelectedLabelColor : LabelColor));
    _marker->setVisible(elementIsSelected());
    // The line beside the eye or arrow also goes away on a group that may not show itself switched
    // on.
    _separator->setVisible((eye() || arrow()) && !(item->hasChildren && !mayShowSelected()));
    if (_eye)
        _eye->setAlpha(visible ? 1 : 0.3);
}

void SceneElementRow::postLayout() {
    const double s = uiScale();
    const double width = actualWidth();
    const double height = Height * s;
    _background->setWidth(width);
    // Stops one row height short of the right edge, where the arrow's square begins: at scale 1 a
    // row 400 wide gets a highlight of 312.
    _highlight->setWidth(std::max(0.0, width - height));
    _line->setWidth(width);
    _line->setVisible(!isLast());
    const double inset = 26 * s;
    double labelX = inset;
    if (eye()) {
        _eye->setPosition(std::floor((height - _eye->width()) / 2), std::floor((height - _eye->height()) / 2));
        _separator->setX(height);
        _marker->setX(height + _separator->width());
        labelX = height + 20 * s;
    } else {
        _separator->setX(width - height);
        _marker->setX(0);
    }
    _arrow->setPosition(std::floor(width - _arrow->width() - (height - _arrow->width()) / 2),
                        std::floor((height - _arrow->height()) / 2));
    const double arrowRoom = arrow() ? width - _arrow->x() : 0;
    // An earlier layout may have fixed the width, so the label first returns to its natural size
    // to be measured afresh.
    _label->setAutoSize(display::AutoSize::Both);
    // At scale 1, a row 400 wide with an eye starts its label at 108 and leaves it 400 - (108 + 26
    // + 0) - 26 = 240. With an arrow 20 wide at x 346 instead, the label starts at 26 and gets 400
    // - (26 + 26 + 54) - 26 = 268.
    const double maxWidth = std::max(0.0, width - (labelX + inset + arrowRoom) - inset);
    if (_label->width() > maxWidth) {
        _label->setAutoSize(display::AutoSize::Vertical);
        _label->setWidth(maxWidth);
        _label->setClipsText(true);
    }
    _label->setPosition(labelX, std::floor((height - _label->height()) / 2));
    refreshLook();
}

void SceneElementRow::onTouch(TouchEvent& event) {
    // Only one touch is followed at a time; further fingers are ignored until it ends.
    if (const auto began = event.touchOn(this, TouchPhase::Began); began && _touchId < 0) {
        _touchId = began->id;
        const auto target = began->target();
        _pressed = arrow() && target && target->isWithin(_arrow.get()) ? Part::Arrow
                   : eye() && target && target->isWithin(_eye.get())   ? Part::Eye
                                                                       : Part::Name;
        // The eye and the arrow are small: a press beside them counts as one on them.
        const QPointF at = began->locationIn(this);
        const double height = Height * uiScale();
        if (eye() && at.x() < height)
            _pressed = Part::Eye;
        else if (arrow() && at.x() > actualWidth() - height)
            _pressed = Part::Arrow;
        return;
    }
    const auto ended = event.touchOn(this, TouchPhase::Ended, _touchId);
    if (!ended)
        return;
    // Freed before the checks below, so that a cancelled touch, or one that ended outside the row,
    // does not block the next.
    _touchId = -1;
    const Part part = std::exchange(_pressed, Part::None);
    if (ended->isCancelled || !hitTest(ended->locationIn(this)))
        return;
    tap(part);
}

void SceneElementRow::tap(Part part) {
    const auto item = model();
    if (!item || part == Part::None)
        return;
    // A listener may remove this row while an event is being dispatched; the reference keeps it
    // alive until the function returns.
    const auto keep = ref(this);
    if (part == Part::Arrow) {
        // The arrow never switches a group off. One that is already on only raises the icon event.
        if (!item->isVisible()) {
            setVisibleFlag(true);
            if (item->isToggleable)
                raise(UIListViewEvent::TOGGLE_VISIBILITY);
        }
        raise(UIListViewEvent::ICON_TOUCH);
    } else if (!item->isToggleable) {
        if (item->isVisible())
            return;
        setVisibleFlag(true);
        raise(UIListViewEvent::TOGGLE_SELECTION);
    } else if (part == Part::Eye || item->hasChildren) {
        setVisibleFlag(!item->isVisible());
        raise(UIListViewEvent::TOGGLE_VISIBILITY);
    } else {
        setVisibleFlag(true);
        raise(UIListViewEvent::TOGGLE_SELECTION);
    }
}

void SceneElementRow::setVisibleFlag(bool visible) {
    // The item comes first because `refreshLook` reads the flag back from it.
    if (const auto item = model())
        item->setIsVisible(visible);
    setIsSelected(visible);
    refreshLook();
}

void SceneElementRow::raise(const EventType<UIListViewEvent>& type) {
    dispatchEvent(UIListViewEvent(type, false, ref(this)));
}

void SceneElementRow::onDispose() {
    callbackAllowSelection = {};
    kit::GroupItemRenderer::onDispose();
    // Last, because the eye and the arrow were made from its textures.
    _textures->dispose();
}

} // namespace lm::player
