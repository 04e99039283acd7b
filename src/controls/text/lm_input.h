#pragma once

#include "controls/control_traits.h"
#include "input/keys/control_event_handlers.h"
#include "platform/display/sprite.h"
#include "platform/kit/text/text_input.h"

namespace lm {

/// What the shell's text inputs share: slots for their events, and a font size and colours of their own. One editor
/// serves every device; masking and the typing limit are set on `textEditor()`.
class StyledInput : public kit::TextInput {
public:
    TextInputHandler& inputHandler() const { return *_inputHandler; }

    /// Of the font, in pixels. The prompt keeps its own.
    double size() const { return textEditor().format().size; }
    void setSize(double size) { textEditor().editFormat().size = size; }
    using TextInput::setSize;
    Rgb color() const { return textEditor().format().color; }
    void setColor(Rgb color) { textEditor().editFormat().color = color; }
    Rgb promptColor() const { return promptRenderer().format().color; }
    void setPromptColor(Rgb color) { promptRenderer().editFormat().color = color; }

    /// True also for white space only.
    bool isEmpty() const { return text().trimmed().isEmpty(); }

    /// Adds text.
    const PropertyTable& properties() const override;

protected:
    void setFormats(double size, Rgb color, Rgb promptColor, bool bold = false);
    void onDispose() override;

private:
    Ref<TextInputHandler> _inputHandler = make<TextInputHandler>(this);
};

/// The single-line input of forms and dialogs. It passes the soft keyboard's events on to the `NotificationCenter`.
/// While its editor is full and it has the focus, a small note over its top edge says so, as keys then do nothing.
class LMInput : public WithTouchHandler<StyledInput> {
public:
    static constexpr Rgb DefaultColor = 0x666666;

    /// The size is in pixels; unset or 0 is 38 design pixels.
    explicit LMInput(double fontSize = Unset, Rgb fontColor = DefaultColor, bool shadowBorder = true,
                     bool showKeyboardIcon = true);

    /// The prompt takes the input's current size.
    void setPrompt(const QString& prompt) override;
    bool shadowBorder() const { return _shadowBorder; }
    /// A wish only: no device shows a keyboard button.
    bool showKeyboardIcon() const { return _showKeyboardIcon; }
    bool showBackground() const { return _showBackground; }
    void setShowBackground(bool show);
    /// The note that the box is full, made at its first need, null before; shown beside the input in its parent.
    const Ref<display::Sprite>& fullNote() const { return _fullNote; }

protected:
    /// Counts the inputs made, from 0.
    int id() const { return _id; }
    /// Texture names.
    void setBackgrounds(const QString& normal, const QString& focused);
    /// Makes the top padding half the font size.
    void initialize() override;
    void draw() override;
    void onDispose() override;

private:
    void showWhetherFull();
    void placeFullNote();

    int _id;
    Ref<display::Sprite> _fullNote;
    QSizeF _fullNoteSize;
    QString _normalBackground, _focusedBackground;
    bool _shadowBorder;
    bool _showKeyboardIcon;
    bool _showBackground = true;
};

} // namespace lm
