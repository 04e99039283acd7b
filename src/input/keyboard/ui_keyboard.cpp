/*
 * Lays out a controller's keys and carries input between them and the controller. A touch event is
 * offered to the keys in turn, while a physical key event goes round only until one key takes it.
 * A triggered key, or a physical key down that none took, becomes a SoftKeyboardEvent in
 * announce(), which has the controller edit first and tells listeners second. The text field may
 * be given before or after the controller.
 */
#include "input/keyboard/ui_keyboard.h"

#include "foundation/globals/globals.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/sliced_image.h"
#include "platform/kit/text/text_editor.h"
#include "theme/textures.h"

namespace lm {

using display::KeyboardEvent;
using display::TouchEvent;

namespace {
/// In design pixels. Neighbours overlap by a border, so that they share it.
constexpr double KeySize = 100;
constexpr double BorderWidth = 2;
} // namespace

UIKeyboard::UIKeyboard()
    : _background(addChild(make<display::Quad>(0, 0))),
      _border(addChild(make<display::Scale9Image>(Textures::sliced("border-white", BorderWidth)))) {
    _border->setColor(KeyController::HighlightColor);
    _border->setTouchable(false);
    _border->setVisible(false);
    on(TouchEvent::TOUCH, this, &UIKeyboard::onTouch);
    // The stage passes every key on to the objects that listen, and so does a dialog that holds it.
    for (const auto& type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        on(type, this, &UIKeyboard::onKey);
}

void UIKeyboard::setController(Ref<IKeyboardController> controller) {
    _controller = std::move(controller);
    _controller->setBoard(this);
    if (_field)
        _controller->setInput(_field.get());
    // This comes last and reads the layout once, so later changes to the layout do not show until
    // a controller is set again.
    buildKeys();
}

void UIKeyboard::setTextfield(kit::TextEditor* field) {
    _field = field;
    if (_controller)
        _controller->setInput(field);
}

KeyController* UIKeyboard::getKeyByCommand(const QString& command) const {
    const auto found = std::ranges::find(_keys, command, &KeyController::command);
    return found == _keys.end() ? nullptr : found->get();
}

void UIKeyboard::draw() {
    for (const auto& key : _keys)
        key->draw();
}

QRectF UIKeyboard::localBounds() const {
    return _background->bounds();
}

void UIKeyboard::buildKeys() {
    // The list is emptied before the keys are disposed, so nothing that runs meanwhile can find an
    // old key in it.
    for (const auto& key : std::exchange(_keys, {}))
        key->dispose();
    _border->setVisible(false);

    const double u = uiScale();
    const double overlap = BorderWidth * u;
    QRectF extent;
    double y = paddingVertical;
    for (const auto& line : _controller->layout().children("line")) {
        double x = paddingHorizontal;
        double rowHeight = 0;
        for (const auto& element : line.children("key")) {
            const int across = element.attribute("width").toInt();
            const int down = element.attribute("height").toInt();
            // At a scale of 1, a key of one unit is 100 wide and one of two is 198, as two keys
            // that share a border of 2 would be.
            const double width = std::floor(((KeySize - BorderWidth) * across + BorderWidth) * u);
            const double height = std::floor(KeySize * down * u);
            // A wide key also covers the gaps it spans: with a gap of 10, two units make 208,
            // which is where a second single key starting at 108 would end.
            const QRectF bounds(x, y, width + gapHorizontal * (across - 1), height + gapVertical * (down - 1));
            addKey(element, bounds);
            extent |= bounds;
            rowHeight = std::max(rowHeight, height);
            x = std::floor(bounds.right() - overlap + gapHorizontal);
        }
        y = std::floor(y + rowHeight - overlap + gapVertical);
    }
    // The extent already counts the padding on the left and at the top, so only the far sides are
    // added.
    _background->setSize(extent.right() + paddingHorizontal, extent.bottom() + paddingVertical);
}

void UIKeyboard::addKey(const codec::XmlElement& element, const QRectF& bounds) {
    const auto& key = _keys.emplace_back(make<KeyController>(element, bounds));
    key->on(KeyController::TRIGGERED, this, [this, &key = *key] { announce(SoftKeyboardEvent(key)); });
    // Keys go in below the frame, which must stay on top of them to be seen.
    addChildAt(key, childIndex(_border));
}

void UIKeyboard::onTouch(const TouchEvent& event) {
    _border->setVisible(false);
    // A listener of a press may rebuild or dispose the keyboard.
    for (const auto& key : std::vector(_keys)) {
        if (!key->isDisposed() && key->checkState(event)) {
            kit::place(_border.get(), key->bounds());
            _border->setVisible(true);
        }
    }
}

void UIKeyboard::onKey(const KeyboardEvent& event) {
    for (const auto& key : std::vector(_keys))
        if (key->onKey(event, _dispatchHardKeyboardEvents))
            return;
    if (_controller && event.is(KeyboardEvent::KEY_DOWN))
        announce(SoftKeyboardEvent(event));
}

void UIKeyboard::announce(SoftKeyboardEvent event) {
    // The local reference keeps the controller alive if a listener disposes the keyboard while the
    // controller handles the event.
    Ref<IKeyboardController>(_controller)->onKeyEvent(event);
    dispatchEvent(event);
}

void UIKeyboard::onDispose() {
    _keys.clear();
    disposeAndClear(_controller);
    Sprite::onDispose();
}

} // namespace lm
