#pragma once

#include "input/keys/control_event_handlers.h"
#include "platform/kit/lists/list.h"

namespace lm {

/// Keeps the wheel and the keys from moving the content from under a scroll bar that is being dragged.
void suspendStepsWhileBarsAreDragged(kit::Scroller& scroller);

/// Lets the focused row of an `LMList` take keys away from it.
class IListItemRendererCustomFocusAction {
public:
    virtual ~IListItemRendererCustomFocusAction() = default;

    /// True when the row has dealt with the key.
    virtual bool executeCustomActionForKeyEvent(display::KeyboardEvent& event) = 0;
};

/// The list of every view. The arrows, Home and End move either its selection or a focus over its rows, which the
/// screen reader follows. Only rows with `isFocusEnabled` take that focus, and they decide what activates them.
class LMList : public kit::List {
public:
    LMList();

    ListEventHandler& eventHandler() const { return *_eventHandler; }
    /// True, the default: the keys select. False: they move the focus, as a menu needs.
    bool selectChildOnKeyDownOrUp() const { return _keysSelect; }
    void setSelectChildOnKeyDownOrUp(bool selects) { _keysSelect = selects; }
    /// For focus managers; the list itself does not read it.
    bool forceChildTabbing() const { return _forceChildTabbing; }
    void setForceChildTabbing(bool force) { _forceChildTabbing = force; }

    /// The item that holds or last held the focus; -1 for none.
    int focusIndex() const { return std::min(_focusIndex, itemCount() - 1); }

protected:
    void onKeyDown(display::KeyboardEvent& event) override;
    void onFocusIn(kit::FocusCause cause) override;
    void onFocusOut() override;
    void onTouch(display::TouchEvent& event) override;
    void onDispose() override;

private:
    std::optional<int> indexAfter(Key key) const;
    kit::Control* focusableRowAt(int index) const;
    void focusItem(int index);
    void unfocusRow();

    Ref<ListEventHandler> _eventHandler = make<ListEventHandler>(this);
    Weak<kit::Control> _focusedRow;
    int _focusIndex = -1;
    bool _keysSelect = true;
    bool _forceChildTabbing = false;
};

} // namespace lm
