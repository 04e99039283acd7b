#pragma once

#include "controls/text/lm_input.h"
#include "foundation/util/properties_handler.h"

namespace lm {

/// An input of several lines, with limits that also hold for a text set by code, which its editor keeps: a text set
/// whole is shortened from its end; what the user types is taken only while it fits, so that a full box refuses keys
/// rather than lose letters from the middle of what was typed, and a paste keeps as much of its beginning as fits. Each
/// key that reaches its editor is raised on the area too, as `KeyboardEvent::EDIT_KEY`.
class LMTextArea : public LMInput {
public:
    /// Answers the text to keep. Answer a kept text unchanged, and capture only what outlives the area.
    using Validator = std::function<QString(const QString&)>;

    explicit LMTextArea(double fontSize = Unset, Rgb fontColor = 0x000000, bool bold = false, bool showBorder = false,
                        display::TextAlign textAlign = display::TextAlign::Left, bool showKeyboardIcon = true);

    /// 0 or less for no limit. The editor's own, as in every box.
    int maxChars() const { return textEditor().maxChars(); }
    void setMaxChars(int count) { textEditor().setMaxChars(count); }
    /// Wrapped lines count too, so they are counted once the area is laid out on the stage: a text set before then is
    /// cut to them there. 0 or less for no limit.
    int maxLines() const { return _maxLines; }
    void setMaxLines(int count);
    const Validator& validateHandler() const { return _validateHandler; }
    void setValidateHandler(Validator handler);

    /// Copies "text" into a property of the listener after each change, while there is a line limit or a validator.
    void addListener(const Weak<Object>& listener, const QString& property, const QString& applyVariable);
    void removeListener(const Weak<Object>& listener, const QString& property);
    using LMInput::addListener;

    bool bold() const { return _bold; }
    bool showBorder() const { return _showBorder; }
    display::TextAlign textAlign() const { return textEditor().format().align; }
    void setTextAlign(display::TextAlign align);

protected:
    void draw() override;
    void onDispose() override;

private:
    void updatePreprocessing();
    void preprocess();
    /// Whether the limits keep every character of the text that is not white space.
    bool keepsWhole(const QString& text);
    QString withinLineLimit(const QString& text) const;

    PropertiesHandler _listeners{this};
    Validator _validateHandler;
    int _maxLines = 0;
    /// Whether the line limit has been laid on the text at the area's width: a text set before then is taken whole.
    bool _isLaidOut = false;
    bool _bold;
    bool _showBorder;
};

} // namespace lm
