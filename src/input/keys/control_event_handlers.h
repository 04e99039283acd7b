#pragma once

#include "foundation/react/abstract_promise.h"
#include "platform/kit/lists/list_collection.h"

namespace lm {

namespace kit {
class List;
class ScrollContainer;
class TextInput;
} // namespace kit

/// Offers the events of one control as chainable slots. It listens to an event from the first slot for it on, and does
/// not keep the control alive.
class ControlEventHandler : public AbstractPromise {
public:
    /// Lets go of the control and of every slot.
    void dispose();

protected:
    template <class Control>
    Control* control() const {
        return static_cast<Control*>(_control.get());
    }
    void setControl(EventDispatcher* control);

    template <class... Args>
    void addSlot(const Action<Args...>& action, const std::type_identity_t<Callback<Args...>>& slot) {
        storeSlot(action, slot);
        if (_control)
            listenTo(*_control);
    }
    /// Adds a method as listener for each action that has slots; adding one again changes nothing.
    virtual void listenTo(EventDispatcher& control) = 0;

private:
    Weak<EventDispatcher> _control;
};

class TextInputHandler : public ControlEventHandler {
public:
    using Slot = Callback<kit::TextInput&>;

    explicit TextInputHandler(kit::TextInput* input) { setTextInput(input); }

    kit::TextInput* textInput() const;
    void setTextInput(kit::TextInput* input);

    /// The input and its text.
    TextInputHandler& onChange(const Callback<kit::TextInput&, QString>& slot);
    TextInputHandler& onFocusIn(const Slot& slot);
    TextInputHandler& onFocusOut(const Slot& slot);
    TextInputHandler& onEnter(const Slot& slot);

private:
    void listenTo(EventDispatcher& input) override;
    void changed();
    void focused();
    void unfocused();
    void entered();
};

class ListEventHandler : public ControlEventHandler {
public:
    explicit ListEventHandler(kit::List* list) { setList(list); }

    kit::List* list() const;
    void setList(kit::List* list);

    /// The list, its selected index and its selected item.
    ListEventHandler& onChange(const Callback<kit::List&, int, kit::Item>& slot);

private:
    void listenTo(EventDispatcher& list) override;
    void changed();
};

class ScrollContainerEventHandler : public ControlEventHandler {
public:
    explicit ScrollContainerEventHandler(kit::ScrollContainer* container) { setScrollContainer(container); }

    kit::ScrollContainer* scrollContainer() const;
    void setScrollContainer(kit::ScrollContainer* container);

    ScrollContainerEventHandler& onChange(const Callback<kit::ScrollContainer&>& slot);

private:
    void listenTo(EventDispatcher& container) override;
    void changed();
};

} // namespace lm
