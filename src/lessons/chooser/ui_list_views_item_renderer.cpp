/*
 * Shows one list item as a row and turns presses and keys into three events for the owner. What a
 * press began on is kept in _touched, because a change of the selected flag carries no word of its
 * cause; setIsSelected, onSelected and onUnSelected read it to choose the event, and it is cleared
 * afterwards. Refreshes go through the same setIsSelected, with _isCommitting set so that they
 * raise nothing. commitData fills the row from the item, and postLayout places the parts and reads
 * the item's state again. Keys are heard on the stage while the row has focus.
 */
#include "lessons/chooser/ui_list_views_item_renderer.h"

#include "animator/structure/elements.h"
#include "controls/buttons/icon_buttons.h"
#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "input/speech/text_to_speech.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "platform/kit/lists/list.h"

namespace lm::lessons {

namespace {

constexpr Rgb LabelColor = 0x6F6F6F, SelectedColor = 0x34597B, HighlightColor = 0xA0B8CE;
constexpr double DimmedEye = 0.3;

} // namespace

UIListViewsItemRenderer::UIListViewsItemRenderer() : _textures(make<TextureManager>()), _inset(26 * uiScale()) {
    const double u = uiScale(), height = RowHeight * u;
    setHeight(height);
    setIsFocusEnabled(true);
    // Child by child, so that a press on the eye, the label or the arrow can be told apart.
    setIsQuickHitAreaEnabled(false);

    _background = addChild(make<display::Quad>(10, height, 0xFFFFFF));
    _highlight = addChild(make<display::Quad>(10, height, HighlightColor));
    _highlight->setTouchable(false);
    _highlight->setVisible(false);
    _bottomLine = addChild(make<display::Quad>(10, 2 * u, 0xCCCCCC));
    // 86 plus the line's own 2 makes the 88 of RowHeight, so the line ends on the row's lower
    // edge.
    _bottomLine->setY(86 * u);
    _bottomLine->setTouchable(false);
    _separator = addChild(make<display::Quad>(2 * u, height, 0xEEEEEE));
    _separator->setTouchable(false);
    _marker = addChild(make<display::Quad>(4 * u, height, SelectedColor));
    _marker->setTouchable(false);
    _marker->setVisible(false);
    _label = addChild(make<LMLabel>(32 * u, LabelColor));
    _label->setUseBitmapFonts(true);
    _label->setMinTouchSize(0, height);
    _arrow = addChild(make<IconButton>("list-arrow-right"));
    _arrow->setColor(0xCCCCCC);
    _arrow->setVisible(false);
    _arrow->on(kit::Button::TRIGGERED, this, &UIListViewsItemRenderer::openGroup);
}

bool UIListViewsItemRenderer::allowsSelection(const ListItem& item) const {
    return !callbackAllowSelection || callbackAllowSelection(item);
}

bool UIListViewsItemRenderer::linkedElementSelected() const {
    const auto item = model();
    if (!item)
        return false;
    // The element that the row names, else the one in its data.
    for (const auto& linked : {item->elementBase, item->data.asObject<Object>()}) {
        if (const auto element = as<animator::ElementBase>(linked))
            return element->isSelected();
        if (const auto selectable = std::dynamic_pointer_cast<ISelectable>(linked))
            return selectable->isSelected();
    }
    // A row linked to nothing selectable counts as unselected, so it shows no marker, and with
    // selectOnToggle its flag stays off.
    return false;
}

bool UIListViewsItemRenderer::flagOf(const ListItem& item) const {
    return item.selectOnToggle ? linkedElementSelected() : item.isVisible();
}

void UIListViewsItemRenderer::commitData() {
    _arrow->setVisible(false);
    // A press kept from the item before must not be taken for a press on the new one.
    _touched = {};
    applyItem();
    const auto item = model();
    const bool shows = (_eye && _eye->visible()) || _arrow->visible();
    // The line sets the eye or the arrow apart from the label, so it needs one of them to show. A
    // group that may not be selected goes without it, although its arrow shows.
    _separator->setVisible(shows && !(item && item->hasChildren && !allowsSelection(*item)));
}

void UIListViewsItemRenderer::applyItem() {
    const auto item = model();
    if (!item || !owner()) {
        _label->setText("");
        return;
    }
    _label->setText(item->label);
    _label->setColor(item->isSelected() ? SelectedColor : LabelColor);
    _arrow->setVisible(item->hasChildren);
    // The earlier value is put back rather than false, so that a refresh inside another one does
    // not end the outer one's silence.
    const bool wasCommitting = std::exchange(_isCommitting, true);
    setIsSelected(flagOf(*item));
    _isCommitting = wasCommitting;
    _marker->setVisible(linkedElementSelected());
    updateEye();
}

void UIListViewsItemRenderer::updateEye() {
    const auto item = model();
    // Groups and items that cannot be toggled get an empty icon name, which removes the eye. The
    // button is rebuilt only when the name changes, since each layout comes through here.
    const QString icon = item && item->isToggleable && !item->hasChildren ? item->iconTexture : QString();
    if (icon != _eyeIcon) {
        if (_eye) {
            removeChild(_eye);
            _eye->dispose();
            _eye = nullptr;
        }
        _eyeIcon = icon;
        if (!icon.isEmpty()) {
            _eye = addChild(make<IconButton>(icon));
            _eye->setColor(0x999999);
        }
    }
    if (_eye && item)
        _eye->setAlpha((item->selectOnToggle ? linkedElementSelected() : item->isVisible()) ? 1 : DimmedEye);
}

void UIListViewsItemRenderer::postLayout() {
    const double u = uiScale(), w = width(), h = height();
    const auto item = model();
    _background->setWidth(w);
    _bottomLine->setWidth(w);
    _bottomLine->setVisible(!isLast());
    // The highlight stops one row height short of the right edge and leaves the arrow's square
    // free: a row 400 wide and 88 high has a highlight of 312.
    _highlight->setWidth(std::max(0.0, w - h));
    toggleSelection = item && item->isToggleable;
    refreshLook();
    updateEye();

    const bool eyeShows = _eye && _eye->visible();
    // With a scale of 1 and a height of 88, the eye is centred in the left square, the separator
    // stands at 88, the marker at 90 and the label at 108. Without an eye the label starts at 26,
    // the marker at 0, and the separator moves to the left of the arrow's square.
    if (eyeShows) {
        _eye->validate();
        _eye->setPosition(std::floor((h - _eye->width()) / 2), std::floor((h - _eye->height()) / 2));
        _separator->setX(h);
        _marker->setX(h + _separator->width());
        _label->setX(_separator->x() + 20 * u);
    } else {
        _separator->setX(w - h);
        _marker->setX(0);
        _label->setX(_inset);
    }
    _arrow->validate();
    // Centres the arrow in the square at the right end: 24 wide in a row of 400 by 88, it stands
    // at 400 - 24 - 32 = 344.
    _arrow->setPosition(w - _arrow->width() - std::floor((h - _arrow->width()) / 2),
                        std::floor((h - _arrow->height()) / 2));
    const double arrowSpace = _arrow->visible() ? w - _arrow->x() : 0;
    // For that arrow, and a label at 26 with an inset of 26, the label may take 400 - (26 + 26 +
    // 56) - 26 = 266.
    _label->setMaximalWidth(w - (_label->x() + _inset + arrowSpace) - _inset);
    _label->setSnapToPixels(!ExtendedBasicItemRenderer::isScrolling);
    _label->validate();
    _label->setY(std::round((h - _label->height()) / 2));
}

void UIListViewsItemRenderer::refreshLook() {
    const auto item = model();
    // A visible group that may be selected is shown by the highlight alone; its flag and its
    // marker are left as they were.
    if (item && item->hasChildren && item->isVisible() && allowsSelection(*item)) {
        _highlight->setVisible(true);
        _label->setColor(0xFFFFFF);
        return;
    }
    _highlight->setVisible(false);
    if (item && owner()) {
        // onSelected and onUnSelected call this method unless a commit is running, so the flag set
        // here also keeps the two from calling each other without end.
        const bool wasCommitting = std::exchange(_isCommitting, true);
        setIsSelected(flagOf(*item));
        _isCommitting = wasCommitting;
        _marker->setVisible(linkedElementSelected());
        _label->setColor(item->isSelected() ? SelectedColor : LabelColor);
    }
}

bool UIListViewsItemRenderer::showsHighlight() const {
    return _highlight->visible();
}
bool UIListViewsItemRenderer::showsSeparator() const {
    return _separator->visible();
}
bool UIListViewsItemRenderer::showsMarker() const {
    return _marker->visible();
}
bool UIListViewsItemRenderer::showsBottomLine() const {
    return _bottomLine->visible();
}

void UIListViewsItemRenderer::setIsSelected(bool isSelected) {
    if (isSelected == this->isSelected())
        return;
    // A press on the label or the background of a visible element selects the element and keeps it visible.
    const auto touched = _touched.lock();
    if (!_isCommitting && touched && touched != _eye && this->isSelected() && _eye && _eye->visible()) {
        // Cleared before the event goes out, so that an owner who sets the selection while
        // handling it is not taken for a second press. The flag does not change here, and the eye
        // stays lit.
        _touched = {};
        raise(TOGGLE_SELECTION);
        return;
    }
    ExtendedBasicItemRenderer::setIsSelected(isSelected);
    // Cleared after the base call, because onSelected and onUnSelected still need to know what was
    // pressed.
    _touched = {};
}

void UIListViewsItemRenderer::onSelected() {
    const auto item = model();
    if (_eye)
        _eye->setAlpha(1);
    // Written before the event is raised, so that the owner finds the new visibility in the item.
    // A refresh writes it too, which brings a selectOnToggle item's visibility in line with its
    // element's selection.
    if (item)
        item->setIsVisible(true);
    const auto touched = _touched.lock();
    // The eye, or a press anywhere on a toggleable group, asks for visibility. A press on the
    // label of a hidden element makes its item visible but raises TOGGLE_SELECTION, as does an
    // item that cannot be toggled.
    if (!_isCommitting && touched && item)
        raise(item->isToggleable && (touched == _eye || item->hasChildren) ? TOGGLE_VISIBILITY : TOGGLE_SELECTION);
    if (!_isCommitting)
        refreshLook();
}

void UIListViewsItemRenderer::onUnSelected() {
    const auto item = model();
    if (_eye)
        _eye->setAlpha(DimmedEye);
    if (item)
        item->setIsVisible(false);
    // No test for the eye is needed: a press beside a visible eye was already turned into
    // TOGGLE_SELECTION by setIsSelected.
    if (!_isCommitting && item && item->isToggleable && _touched.lock())
        raise(TOGGLE_VISIBILITY);
    // Reads the flag back from the item. A selectOnToggle row whose element the owner did not
    // change returns to that element's selection.
    if (!_isCommitting)
        refreshLook();
}

bool UIListViewsItemRenderer::allowTouchProcessing(const display::TouchEvent& event) {
    const auto* touch = event.touchOn(this);
    auto* target = touch && stage() ? stage()->targetAt(touch->position) : nullptr;
    const bool onArrow = _arrow->visible() && target && _arrow->contains(target);
    // Recorded when the touch begins and kept through its later phases, so a finger that slides
    // off the eye still counts as a press on the eye.
    if (touch && touch->phase == display::TouchPhase::Began) {
        if (onArrow)
            _touched = _arrow;
        else if (_eye && target && _eye->contains(target))
            _touched = _eye;
        else if (target && _label->contains(target))
            _touched = _label;
        else
            _touched = _background;
    }
    // The arrow's own button takes what begins or ends on it.
    return !onArrow;
}

void UIListViewsItemRenderer::openGroup() {
    // As a press on the arrow: a hidden group shows as it opens, and says so.
    _touched = _arrow;
    setIsSelected(true);
    // setIsSelected returns early for a group that already shows and leaves the mark standing, so
    // it is cleared here as well.
    _touched = {};
    raise(ON_ITEM_ICON_TOUCH);
}

bool UIListViewsItemRenderer::executeCustomActionForKeyEvent(display::KeyboardEvent& event) {
    switch (event.key) {
    case Key::Right: openGroup(); return true;
    // Neither key acts here; Space does its work in onStageKeyUp.
    case Key::Left:
    case Key::Space: return true;
    default: return false;
    }
}

void UIListViewsItemRenderer::onFocusIn(kit::FocusCause cause) {
    ExtendedBasicItemRenderer::onFocusIn(cause);
    // The list keeps the keyboard focus; the row hears the keys on the stage.
    if (auto* on = stage()) {
        on->on(display::KeyboardEvent::KEY_DOWN, this, &UIListViewsItemRenderer::onStageKeyDown);
        on->on(display::KeyboardEvent::KEY_UP, this, &UIListViewsItemRenderer::onStageKeyUp);
        // Remembered, because the row may have left the stage by the time its listeners must be
        // removed.
        _keyStage = ref(on);
    }
    speak(_label->text());
    if (auto* list = owner(); list && index() >= 0)
        list->scrollToDisplayIndex(index());
}

void UIListViewsItemRenderer::onFocusOut() {
    ExtendedBasicItemRenderer::onFocusOut();
    stopHearingKeys();
}

void UIListViewsItemRenderer::stopHearingKeys() {
    if (const auto on = _keyStage.lock())
        on->offAll(this);
    _keyStage = {};
    _isSpaceDown = false;
}

// Repeats are ignored, or a Space still held after Escape would arm the toggle again.
void UIListViewsItemRenderer::onStageKeyDown(display::KeyboardEvent& event) {
    if (event.key == Key::Escape)
        _isSpaceDown = false;
    else if (event.key == Key::Space && !event.isRepeat)
        _isSpaceDown = true;
}

void UIListViewsItemRenderer::onStageKeyUp(display::KeyboardEvent& event) {
    // A Space that went down before the row had focus, or that Escape called off, does nothing on
    // release.
    if (event.key != Key::Space || !std::exchange(_isSpaceDown, false))
        return;
    event.stopImmediatePropagation();
    event.preventDefault();
    // Counts as a press on the label: a visible element with an eye is selected, a hidden one is
    // shown, and a visible toggleable group is hidden.
    _touched = _label;
    // Toggleable or not, and without asking whether the item may be selected.
    setIsSelected(!isSelected());
}

void UIListViewsItemRenderer::onScrollStart() {
    _label->setSnapToPixels(false);
}

void UIListViewsItemRenderer::onScrollComplete() {
    _label->setSnapToPixels(true);
}

void UIListViewsItemRenderer::raise(const RowEvent& event) {
    dispatch(event, ref(this));
}

void UIListViewsItemRenderer::onDispose() {
    // The stage can outlive the row, and its key events must not reach a disposed one.
    stopHearingKeys();
    _arrow->offAll(this);
    _textures->dispose();
    ExtendedBasicItemRenderer::onDispose();
}

} // namespace lm::lessons
