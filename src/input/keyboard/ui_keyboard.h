#pragma once

#include "input/keyboard/key_controller.h"
#include "input/keyboard/keyboard_layouts.h"

namespace lm {

/// An on-screen keyboard. It shows its controller's layout, has the controller handle each press, and then raises
/// `SoftKeyboardEvent::KEY_TRIGGERED`. From its first time on the stage until it is disposed, it also hears the
/// physical keyboard, even while hidden.
class UIKeyboard final : public display::Sprite {
public:
    static Ref<KeyboardLayout_NUMERIC> createNumericLayout() { return make<KeyboardLayout_NUMERIC>(); }

    UIKeyboard();

    const Ref<IKeyboardController>& controller() const { return _controller; }
    /// Builds the keys. The keyboard disposes its controller with itself.
    void setController(Ref<IKeyboardController> controller);
    void setTextfield(kit::TextEditor* field);

    /// Whether a physical key that matches a key triggers it, or only shows it pressed. One that matches none is always
    /// passed on.
    bool dispatchHardKeyboardEvents() const { return _dispatchHardKeyboardEvents; }
    void setDispatchHardKeyboardEvents(bool dispatches) { _dispatchHardKeyboardEvents = dispatches; }

    const std::vector<Ref<KeyController>>& keys() const { return _keys; }
    /// Null when the layout has none.
    KeyController* getKeyByCommand(const QString& command) const;
    void draw();

    void setX(double x) override { Sprite::setX(roundHalfUp(x)); }
    void setY(double y) override { Sprite::setY(roundHalfUp(y)); }
    QRectF localBounds() const override;

    /// In pixels; set them before the controller.
    int paddingHorizontal = 0;
    int paddingVertical = 0;
    int gapHorizontal = 0;
    int gapVertical = 0;

private:
    void buildKeys();
    void addKey(const codec::XmlElement& element, const QRectF& bounds);
    void onTouch(const display::TouchEvent& event);
    void onKey(const display::KeyboardEvent& event);
    void announce(SoftKeyboardEvent event);
    void onDispose() override;

    Ref<IKeyboardController> _controller;
    Weak<kit::TextEditor> _field;
    std::vector<Ref<KeyController>> _keys;
    Ref<display::Quad> _background;
    Ref<display::Quad> _border;
    bool _dispatchHardKeyboardEvents = false;
};

} // namespace lm
