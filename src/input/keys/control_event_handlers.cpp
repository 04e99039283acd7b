/*
 * Turns the events of a kit control into typed callbacks. A public "on..." method stores its slot
 * under an action and, through addSlot, runs listenTo again, which registers a private relay
 * method for each action that has a slot by then. When the control raises the event, the relay
 * fetches the control through the weak pointer and hands it to the slots with its current values.
 * The slots belong to the handler, so they outlast a change of control and can be added before
 * there is one.
 */
#include "input/keys/control_event_handlers.h"

#include "platform/kit/lists/list.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "platform/kit/text/text_input.h"

namespace lm {

using kit::Control;
using kit::TextInput;

namespace {

// Three of these actions share the name "onChange", but no handler class uses more than one of
// them.
constexpr Action<TextInput&, QString> TextChange{"onChange"};
constexpr Action<TextInput&> FocusIn{"onFocusIn"};
constexpr Action<TextInput&> FocusOut{"onFocusOut"};
constexpr Action<TextInput&> Enter{"onEnter"};
constexpr Action<kit::List&, int, kit::Item> SelectionChange{"onChange"};
constexpr Action<kit::ScrollContainer&> ContainerChange{"onChange"};

} // namespace

void ControlEventHandler::dispose() {
    // The control goes first, so that none of its events arrives while the slots are being
    // dropped. With no control set, a slot added later is only stored.
    setControl(nullptr);
    AbstractPromise::dispose();
}

void ControlEventHandler::setControl(EventDispatcher* control) {
    // Without this the old control would go on calling the relays, which would then report the new
    // control as the source. Setting the same control again also works, because listenTo puts the
    // relays back.
    if (_control)
        _control->offAll(this);
    _control = control;
    // The constructors get here before any slot exists, so listenTo registers nothing yet and
    // addSlot does it later.
    if (control)
        listenTo(*control);
}

TextInput* TextInputHandler::textInput() const {
    return control<TextInput>();
}

void TextInputHandler::setTextInput(TextInput* input) {
    setControl(input);
}

TextInputHandler& TextInputHandler::onChange(const Callback<TextInput&, QString>& slot) {
    addSlot(TextChange, slot);
    return *this;
}

TextInputHandler& TextInputHandler::onFocusIn(const Slot& slot) {
    addSlot(FocusIn, slot);
    return *this;
}

TextInputHandler& TextInputHandler::onFocusOut(const Slot& slot) {
    addSlot(FocusOut, slot);
    return *this;
}

TextInputHandler& TextInputHandler::onEnter(const Slot& slot) {
    addSlot(Enter, slot);
    return *this;
}

void TextInputHandler::listenTo(EventDispatcher& input) {
    if (hasHandlerForAction(TextChange))
        input.on(Control::CHANGE, this, &TextInputHandler::changed);
    if (hasHandlerForAction(FocusIn))
        input.on(Control::FOCUS_IN, this, &TextInputHandler::focused);
    if (hasHandlerForAction(FocusOut))
        input.on(Control::FOCUS_OUT, this, &TextInputHandler::unfocused);
    if (hasHandlerForAction(Enter))
        input.on(TextInput::ENTER, this, &TextInputHandler::entered);
}

void TextInputHandler::changed() {
    // Null once the control is gone, as the handler holds it weakly.
    if (auto* input = textInput())
        execCommand(TextChange, *input, input->text());
}

void TextInputHandler::focused() {
    if (auto* input = textInput())
        execCommand(FocusIn, *input);
}

void TextInputHandler::unfocused() {
    if (auto* input = textInput())
        execCommand(FocusOut, *input);
}

void TextInputHandler::entered() {
    if (auto* input = textInput())
        execCommand(Enter, *input);
}

kit::List* ListEventHandler::list() const {
    return control<kit::List>();
}

void ListEventHandler::setList(kit::List* list) {
    setControl(list);
}

ListEventHandler& ListEventHandler::onChange(const Callback<kit::List&, int, kit::Item>& slot) {
    addSlot(SelectionChange, slot);
    return *this;
}

void ListEventHandler::listenTo(EventDispatcher& list) {
    if (hasHandlerForAction(SelectionChange))
        list.on(Control::CHANGE, this, &ListEventHandler::changed);
}

void ListEventHandler::changed() {
    // The relay receives no arguments, so index and item are read from the list when the event
    // arrives.
    if (auto* source = list())
        execCommand(SelectionChange, *source, source->selectedIndex(), source->selectedItem());
}

kit::ScrollContainer* ScrollContainerEventHandler::scrollContainer() const {
    return control<kit::ScrollContainer>();
}

void ScrollContainerEventHandler::setScrollContainer(kit::ScrollContainer* container) {
    setControl(container);
}

ScrollContainerEventHandler& ScrollContainerEventHandler::onChange(const Callback<kit::ScrollContainer&>& slot) {
    addSlot(ContainerChange, slot);
    return *this;
}

void ScrollContainerEventHandler::listenTo(EventDispatcher& container) {
    if (hasHandlerForAction(ContainerChange))
        container.on(Control::CHANGE, this, &ScrollContainerEventHandler::changed);
}

void ScrollContainerEventHandler::changed() {
    if (auto* container = scrollContainer())
        execCommand(ContainerChange, *container);
}

} // namespace lm
