#pragma once

#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/stage.h"

namespace lm::display {

class MouseRouter;

/// The tree on top of everything in a window (splash, toast, the 3D views' hit areas), and the place where the window's
/// input becomes events: `MouseEvent`, `TouchPointEvent`, `KeyboardEvent`. It is as large as the window, draws from
/// the first frame on, and runs at the rate of `frames()`.
class NativeStage : public Stage {
public:
    static constexpr EventType<> MOUSE_LEAVE{"mouseLeave"};
    /// Raised on the stage; `focus()` is what the soft keyboard is for.
    static constexpr EventType<> SOFT_KEYBOARD_ACTIVATE{"softKeyboardActivate"};
    static constexpr EventType<> SOFT_KEYBOARD_DEACTIVATE{"softKeyboardDeactivate"};

    /// On the main window; `nativeStage()` is that one.
    NativeStage();
    /// On another window, which lives as long as the stage.
    explicit NativeStage(Ref<runtime::Window> window);
    ~NativeStage() override;

    /// Also becomes the window's background colour.
    void setColor(Rgb color) override;
    NativeStage& nativeStage() override { return *this; }

    /// Where the real pointer, or the first finger, was last.
    QPointF mousePosition() const;
    double mouseX() const { return mousePosition().x(); }
    double mouseY() const { return mousePosition().y(); }

    /// The object, on either stage, that receives editing keys and text (see `KeyboardEvent`); null for none. It loses
    /// the focus when it leaves its stage. This is not the kit's focus, which moves between controls.
    DisplayObject* focus() const;
    void setFocus(DisplayObject* object);
    /// For the focused text editor, whenever its caret (in its local space) moves: switches input methods on until the
    /// focus changes.
    void setTextCaret(const QRectF& caret, bool isSecret = false);
    /// Whether the focus is a text editor, so that keys are typing and not shortcuts.
    bool isEditingText() const;
    QRectF softKeyboardRect() const;

protected:
    void construct() override;
    void onDispose() override;

private:
    friend class GpuStage;

    void handle(const runtime::KeyInput& input);
    void handle(const runtime::TextInput& input);
    void handle(const runtime::MouseInput& input);
    void handle(const runtime::TouchInput& input);
    void releaseHeldKeys();
    void followSoftKeyboard();

    std::unique_ptr<MouseRouter> _mouse;
    Weak<DisplayObject> _focus;
    Listener _focusWatch;
    std::vector<runtime::KeyInput> _heldKeys;
    std::vector<int> _fingers;
    /// The finger that acts as the mouse, or 0.
    int _firstFinger = 0;
    bool _isComposing = false;
    bool _hasSoftKeyboard = false;
};

/// The main window's native stage, made at first use.
NativeStage& nativeStage();

} // namespace lm::display
