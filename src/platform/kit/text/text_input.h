#pragma once

#include "platform/kit/text/text_editor.h"

namespace lm::kit {

/// A text editor on a background, with a prompt while it is empty. It raises CHANGE, ENTER, FOCUS_IN and FOCUS_OUT, and
/// works with or without a focus manager. Format, masking and limits are set on its `textEditor()`.
class TextInput : public Control {
public:
    static constexpr EventType<> ENTER{"enter"};
    static constexpr EventType<> SOFT_KEYBOARD_ACTIVATE{"softKeyboardActivate"};
    static constexpr EventType<> SOFT_KEYBOARD_DEACTIVATE{"softKeyboardDeactivate"};

    /// A state without a skin of its own shows the normal one, whose size is the least that the input measures.
    struct Skins {
        Ref<DisplayObject> normal;
        Ref<DisplayObject> focused;
        Ref<DisplayObject> disabled;
    };

    TextInput();

    const QString& text() const { return _editor->text(); }
    virtual void setText(const QString& text) { _editor->setText(text); }
    TextEditor& textEditor() const { return *_editor; }
    const QString& prompt() const { return _prompt->text(); }
    virtual void setPrompt(const QString& prompt) { _prompt->setText(prompt); }
    TextRenderer& promptRenderer() const { return *_prompt; }

    const Skins& skins() const { return _skins; }
    void setSkins(Skins skins);
    /// A single line is centred between the top and bottom padding.
    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }
    Insets& editPadding() { return edit(_padding, Invalid::Style); }

    /// Starts and ends editing.
    void setFocus();
    void clearFocus();
    void selectRange(int anchor, int caret) { _editor->selectRange(anchor, caret); }
    void selectAll() { _editor->selectAll(); }

    void setIsEnabled(bool isEnabled) override;
    bool keepsDrags() const override { return hasFocus(); }

protected:
    void initialize() override;
    void draw() override;
    void onFocusIn(FocusCause cause) override;
    void onFocusOut() override;
    void onDispose() override;

private:
    void onTouch(display::TouchEvent& event);
    void onStageTouch(display::TouchEvent& event);

    Ref<TextEditor> _editor;
    Ref<TextRenderer> _prompt;
    Skins _skins;
    QSizeF _skinSize{0, 0};
    Ref<DisplayObject> _background;
    Insets _padding;
};

/// A text input of several lines.
class TextArea : public TextInput {
public:
    TextArea() { textEditor().setIsMultiline(true); }
};

} // namespace lm::kit
