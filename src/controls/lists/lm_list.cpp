/*
 * Extends the list with keyboard control that moves either the selection or a separate focus over
 * the rows. A key first goes to the focused row if that row handles keys itself; otherwise it is
 * turned into an item index, which is then selected or focused. The focus is kept as an index,
 * which outlives the row, and as a weak reference to the row that shows it. Touching the list
 * removes the visible focus but keeps the index, so the keys can go on from there.
 */
#include "controls/lists/lm_list.h"

#include "input/accessibility/focus_manager_helper.h"

namespace lm {

namespace {

using kit::Scroller;

void suspendStep(Scroller& scroller, kit::ScrollBar& bar, double (Scroller::*step)() const,
                 void (Scroller::*setStep)(double)) {
    bar.on(Scroller::BEGIN_INTERACTION, &scroller, [=, &scroller, &bar] {
        // The step is read when the drag begins, so changes made since setup are kept. It must be
        // saved before the next statement sets it to 0, or the end of the drag would restore 0.
        bar.once(Scroller::END_INTERACTION, &scroller,
                 [&scroller, setStep, saved = (scroller.*step)()] { (scroller.*setStep)(saved); });
        (scroller.*setStep)(0);
    });
}

} // namespace

void suspendStepsWhileBarsAreDragged(Scroller& scroller) {
    suspendStep(scroller, scroller.verticalScrollBar(), &Scroller::verticalScrollStep,
                &Scroller::setVerticalScrollStep);
    suspendStep(scroller, scroller.horizontalScrollBar(), &Scroller::horizontalScrollStep,
                &Scroller::setHorizontalScrollStep);
}

LMList::LMList() {
    suspendStepsWhileBarsAreDragged(*this);
}

void LMList::onKeyDown(display::KeyboardEvent& event) {
    if (itemCount() == 0)
        return;
    // The row focused earlier may no longer stand at the focus index, and then it must not take
    // the key.
    if (_focusedRow == focusableRowAt(focusIndex())) {
        const auto row = std::dynamic_pointer_cast<IListItemRendererCustomFocusAction>(_focusedRow.lock());
        if (row && row->executeCustomActionForKeyEvent(event))
            return;
    }

    const auto index = indexAfter(event.key);
    if (index)
        event.preventDefault();
    if (index && !_keysSelect) {
        focusItem(*index);
        return;
    }
    if (event.key == Key::Home)
        _focusIndex = 0;
    if (index)
        setSelectedIndex(*index);
    // Scrolling away from a focused row would take the row from under the key that activates it.
    if (selectedIndex() >= 0 && !(_focusedRow && _focusedRow->hasFocus()))
        scrollToDisplayIndex(selectedIndex());
}

// Needs at least one item, which `onKeyDown` ensures, as `std::clamp` requires 0 <= last. In
// tiles, Up and Down move by a whole row: with 10 items, 4 columns and the focus on 7, Up gives 3
// and Down gives 11, clamped to 9. With no current item (-1), Left and Right both give 0.
std::optional<int> LMList::indexAfter(Key key) const {
    const int current = _keysSelect ? selectedIndex() : focusIndex();
    const int last = itemCount() - 1;
    const auto rowsAway = [&](int rows) {
        const auto tiles = as<kit::TiledRowsLayout>(layout());
        if (!tiles)
            return current + rows;
        return focusIndex() < 0 ? 0 : current + rows * tiles->horizontalTileCount();
    };
    switch (key) {
    case Key::Home: return 0;
    case Key::End: return last;
    case Key::Left: return std::clamp(current - 1, 0, last);
    case Key::Right: return std::clamp(current + 1, 0, last);
    case Key::Up: return std::clamp(rowsAway(-1), 0, last);
    case Key::Down: return std::clamp(rowsAway(1), 0, last);
    default: return std::nullopt;
    }
}

kit::Control* LMList::focusableRowAt(int index) const {
    auto* row = rendererAt(index);
    return row && row->control().isFocusEnabled() ? &row->control() : nullptr;
}

// The index moves even if the row there takes no focus, so the next arrow continues past it.
void LMList::focusItem(int index) {
    unfocusRow();
    _focusIndex = index;
    // The item has a row only once it is in view.
    scrollToDisplayIndex(index);
    validate();
    _focusedRow = focusableRowAt(index);
    if (const auto row = _focusedRow.lock()) {
        row->focusIn(kit::FocusCause::Keyboard);
        row->showFocus();
        FocusManagerHelper::announceFocus(*row, false);
        showFocus();
    }
}

void LMList::unfocusRow() {
    if (const auto row = _focusedRow.lock(); row && row->hasFocus())
        row->focusOut();
}

void LMList::onFocusIn(kit::FocusCause cause) {
    List::onFocusIn(cause);
    if (focusIndex() < 0)
        _focusIndex = selectedIndex();
    if (!_keysSelect && cause == kit::FocusCause::Keyboard && focusIndex() >= 0)
        focusItem(focusIndex());
}

void LMList::onFocusOut() {
    List::onFocusOut();
    unfocusRow();
}

void LMList::onTouch(display::TouchEvent& event) {
    const bool wasTracking = isTrackingTouch();
    List::onTouch(event);
    // True for the touch event with which the base class starts tracking, and not for the moves
    // that follow.
    if (!wasTracking && isTrackingTouch()) {
        unfocusRow();
        hideFocus();
    }
}

void LMList::onDispose() {
    _eventHandler->dispose();
    List::onDispose();
}

} // namespace lm
