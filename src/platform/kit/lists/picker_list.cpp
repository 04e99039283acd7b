/*
 * Joins a button to a list that is shown in a callout. The list holds the data and the selection,
 * and the picker reads both from it, so there is no second copy to keep in step. A change in the
 * list comes back through `onListChange`, which has the button redrawn and passes CHANGE on.
 * Closing is separate from choosing: a tap or a key closes the list whether or not the selection
 * changed.
 */
#include "platform/kit/lists/picker_list.h"

#include "platform/kit/base/focus_manager.h"

#include <QScopedValueRollback>

namespace lm::kit {

using display::KeyboardEvent;
using display::TouchEvent;

void CalloutPopUpManager::open(Ref<DisplayObject> content, DisplayObject& origin) {
    if (isOpen())
        return;
    _callout = Callout::show(std::move(content), origin, _sides);
    // The picker opens the same list again later, so it must outlive the callout.
    _callout->setDisposeContent(false);
    _callout->on(Callout::CLOSE, this, [this] {
        _callout = nullptr;
        dispatch(CLOSE);
    });
}

void CalloutPopUpManager::close() {
    disposeAndClear(_callout);
}

void CalloutPopUpManager::onDispose() {
    disposeAndClear(_callout);
    EventDispatcher::onDispose();
}

PickerList::PickerList()
    : _button(addChild(make<Button>())), _list(make<List>()),
      _popUp(make<CalloutPopUpManager>(Callout::Sides{Side::Bottom, Side::Top})) {
    followChildren();
    _button->addStyleName(BUTTON_STYLE);
    _button->on(Button::TRIGGERED, this, [this] { isOpen() ? closeList() : openList(); });
    _list->addStyleName(LIST_STYLE);
    _list->on(CHANGE, this, &PickerList::onListChange);
    // Ahead of the list's own listener, while it still knows whether the touch was a drag.
    _list->on(TouchEvent::TOUCH, this, &PickerList::onListTouch, {.priority = 1});
    _list->on(KeyboardEvent::KEY_DOWN, this, &PickerList::onListKey);
}

void PickerList::setDataProvider(Ref<ListCollection> data) {
    if (data == dataProvider())
        return;
    const Item former = selectedItem();
    {
        // Clearing the old selection and choosing the first item can each raise CHANGE in the
        // list. The guard holds these back, and listeners hear at most one CHANGE afterwards, if
        // the chosen item is another one. Going from no data to an empty collection raises none,
        // as the item is null both times.
        const QScopedValueRollback guard(_isLoading, true);
        _list->setDataProvider(std::move(data));
        _list->setSelectedIndex(0);
    }
    if (selectedItem() != former)
        onListChange();
}

void PickerList::setPopUpManager(Ref<CalloutPopUpManager> manager) {
    // Null is ignored, so there is a manager at all times.
    if (manager && manager != _popUp)
        std::exchange(_popUp, std::move(manager))->dispose();
}

void PickerList::openList() {
    if (isOpen() || !stage())
        return;
    // Read before opening, because the focus then moves from the button to the list.
    const bool isByKeyboard = _button->showsFocus();
    _list->scrollToDisplayIndex(selectedIndex());
    _popUp->open(_list, *this);
    if (auto* manager = _list->focusManager())
        manager->setFocus(_list.get(), isByKeyboard ? FocusCause::Keyboard : FocusCause::Code);
}

void PickerList::onListChange() {
    invalidate(Invalid::Selection);
    if (!_isLoading)
        dispatch(CHANGE);
}

void PickerList::onListTouch(TouchEvent& event) {
    const auto* touch = event.touchOn(&_list->viewPort(), display::TouchPhase::Ended);
    // Also closes on a tap on the row already selected, which raises no CHANGE. A drag, or a
    // release outside the list, leaves it open.
    if (touch && !_list->isDragging() && _list->localBounds().contains(touch->locationIn(_list.get())))
        closeList();
}

void PickerList::onListKey(KeyboardEvent& event) {
    if (_list->hasFocus() && (event.key == Key::Enter || event.key == Key::Space))
        closeList();
}

void PickerList::refreshButton() {
    _button->setLabel(_list->describe(selectedItem()).label);
}

void PickerList::draw() {
    refreshButton();
    _button->setIsEnabled(isEnabled());
    if (isSet(explicitWidth()))
        _button->setWidth(explicitWidth());
    if (isSet(explicitHeight()))
        _button->setHeight(explicitHeight());
    setMeasuredSize(measure(_button.get()));
}

void PickerList::onDispose() {
    // The list is not a child of the picker, so it is disposed here, after the callout that may be
    // showing it.
    _popUp->dispose();
    _list->dispose();
    Control::onDispose();
}

} // namespace lm::kit
