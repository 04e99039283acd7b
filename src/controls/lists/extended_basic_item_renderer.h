#pragma once

#include "model/events/list_events.h"
#include "platform/core/global.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/lists/list_row.h"

namespace lm {

/// A row made of laid-out children, with visual states and a hook for each. Before a tap selects it, it raises the
/// bubbling `ListItemRendererEvent::ITEM_WILL_BE_SELECTED`, whose `preventDefault()` vetoes that.
class ExtendedBasicItemRenderer : public kit::GroupItemRenderer {
public:
    enum State { STATE_UP, STATE_HOVER, STATE_DOWN, STATE_SELECTED };

    /// After a tap that was not vetoed.
    static constexpr auto TRIGGERED = kit::Button::TRIGGERED;

    /// Whether a list of such rows is moving; one flag for all of them.
    static inline Global<bool> isScrolling;

    ExtendedBasicItemRenderer();

    /// Whether a tap on the selected row deselects it.
    bool toggleSelection = false;

    State currentState() const { return _state; }
    virtual void setCurrentState(State state);
    void setOwner(kit::List* owner) override;
    void setIsSelected(bool isSelected) override;

protected:
    virtual void onAddOwner(kit::List& /*owner*/) {}
    virtual void onRemoveOwner(kit::List& /*owner*/) {}
    virtual void onScrollComplete() {}
    virtual void onScrollStart() {}
    virtual bool allowTouchProcessing(const display::TouchEvent&) { return true; }
    virtual void onUp() {}
    virtual void onHover() {}
    virtual void onDown() {}
    virtual void onSelected() {}
    virtual void onUnSelected() {}

    /// What a tap does; a focusable subclass calls it for Space.
    void activate();

private:
    void onTouch(const display::TouchEvent& event);
    void scrollStarted();
    void scrollCompleted();

    State _state = STATE_UP;
    int _touchId = -1;
};

} // namespace lm
