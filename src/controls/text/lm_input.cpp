/*
 * Styles the text input and tells the user when it can take no more text. The constructor sets
 * formats, padding and skins, and passes the soft keyboard's events on to the NotificationCenter.
 * Changes of fullness or focus run showWhetherFull, which builds the note on first need and later
 * attaches or removes the same one. The note is a child of the input's parent, so the input must
 * move it along in draw and remove it in onDispose.
 */
#include "controls/text/lm_input.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/text/lm_label.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/display/shape.h"
#include "services/lang/term.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm {

namespace {

// Goes up with each new input and is not lowered when one is disposed of, so ids are not handed
// out again.
Global<int> inputCount;

constexpr Rgb FullNoteColor = 0x990000;

} // namespace

const PropertyTable& StyledInput::properties() const {
    static const PropertyTable table{TextInput::properties(),
                                     {property("text", &StyledInput::text, &StyledInput::setText)}};
    return table;
}

// Bold goes to the typed text and is not passed on for the prompt.
void StyledInput::setFormats(double size, Rgb color, Rgb promptColor, bool bold) {
    textEditor().setFormat(LumetrasFonts::format(size, color, bold));
    promptRenderer().setFormat(LumetrasFonts::format(size, promptColor));
}

void StyledInput::onDispose() {
    _inputHandler->dispose();
    TextInput::onDispose();
}

LMInput::LMInput(double fontSize, Rgb fontColor, bool shadowBorder, bool showKeyboardIcon)
    : _id((*inputCount)++), _shadowBorder(shadowBorder), _showKeyboardIcon(showKeyboardIcon) {
    // A size of zero or less means the default, 38 times the UI scale. The formats are set first
    // because the padding below is worked out from size().
    setFormats(fontSize > 0 ? fontSize : 38 * uiScale(), fontColor, 0x8C8C8C);
    setPadding(kit::Insets::symmetric(16 * uiScale(), std::floor(size() / 2)));
    setBackgrounds(shadowBorder ? "input-shadow" : "skin-white-bordered", "skin-focused");
    for (const auto& type : {SOFT_KEYBOARD_ACTIVATE, SOFT_KEYBOARD_DEACTIVATE})
        on(type, this, [this, type] { NotificationCenter::dispatchEvent(this, Notification{type.name}); });
    textEditor().on(kit::TextEditor::FULL_CHANGE, this, &LMInput::showWhetherFull);
    on(FOCUS_IN, this, &LMInput::showWhetherFull);
    on(FOCUS_OUT, this, &LMInput::showWhetherFull);
}

void LMInput::setPrompt(const QString& prompt) {
    // Brings the prompt to the present text size before its words are set.
    promptRenderer().editFormat().size = size();
    TextInput::setPrompt(prompt);
}

void LMInput::setShowBackground(bool show) {
    _showBackground = show;
    // The names are stored even while no background shows, so turning it on again restores the
    // same skins.
    setBackgrounds(_normalBackground, _focusedBackground);
}

void LMInput::setBackgrounds(const QString& normal, const QString& focused) {
    _normalBackground = normal;
    _focusedBackground = focused;
    const double width = 264 * uiScale();
    const auto skin = [width](const QString& name, double alpha = 1) {
        auto image = make<display::Scale9Image>(Textures::sliced(name, 12));
        image->setWidth(width);
        image->setAlpha(alpha);
        return image;
    };
    // The third skin is the normal one at reduced opacity. Without a background an invisible area
    // of the same width takes their place, and there is no skin for the focus.
    if (_showBackground)
        setSkins({skin(normal), skin(focused), skin(normal, DisabledAlpha)});
    else
        setSkins({.normal = makeHitArea(width, 1)});
}

void LMInput::initialize() {
    TextInput::initialize();
    // Set after the base class has initialized, so that this value holds. A size of 35 gives 17.
    editPadding().top = std::floor(size() / 2);
}

void LMInput::showWhetherFull() {
    // The test for a parent also guards the uses of parent() below, which run only when this is
    // true.
    const bool shows = textEditor().isFull() && hasFocus() && parent();
    if (!_fullNote && shows) {
        const double u = uiScale();
        // On the stage before its text is measured.
        _fullNote = parent()->addChild(make<display::Sprite>());
        // Taps go through the note to what lies beneath.
        _fullNote->setTouchable(false);
        // The largest of three sizes: at a UI scale of 1, an input of size 38 gives 17, one of
        // size 20 gives 16, and 13 is the least at small scales.
        const auto label =
            _fullNote->addChild(make<LMLabel>(std::max({13.0, 16 * u, std::round(size() * 0.45)}), 0xFFFFFF));
        label->setText(term("TEXT_BOX_FULL"));
        label->validate();
        const QSizeF padding(10 * u, 2 * u);
        label->setPosition(padding.width(), padding.height());
        // Padding counts on both sides: at a UI scale of 1, a label of 100 by 20 makes a note of
        // 120 by 24.
        _fullNoteSize = QSizeF(label->width(), label->height()) + 2 * padding;
        const auto back = make<display::Shape>();
        back->fillRoundedRect(QRectF(QPointF(), _fullNoteSize), _fullNoteSize.height() / 2, FullNoteColor);
        // At index 0 the shape lies behind the label, though it is made later because it needs the
        // label's size.
        _fullNote->addChildAt(back, 0);
    }
    if (!_fullNote)
        return;
    if (shows) {
        // Attaches the note again after a removal, and to the new parent if the input has moved.
        parent()->addChild(_fullNote);
        placeFullNote();
    } else {
        _fullNote->removeFromParent();
    }
}

void LMInput::placeFullNote() {
    // Over the top edge at the right, where it covers neither the text nor the caret; a child of the input's parent,
    // so that an owner that fades the input, as the subtitle prompt does, leaves the note clear.
    const double inside = std::max(0.0, actualWidth() - _fullNoteSize.width() - 12 * uiScale());
    // At a UI scale of 1, an input 264 wide and a note of 120 by 24 give an offset of 132 and a
    // rise of 12, so half the note stands above the edge. A note too wide for the input starts at
    // its left edge.
    _fullNote->setPosition(x() + inside, y() + std::round(-_fullNoteSize.height() / 2));
}

void LMInput::draw() {
    TextInput::draw();
    // The position is in the parent's coordinates, so the note is left alone while it hangs on
    // another parent.
    if (_fullNote && _fullNote->parent() && _fullNote->parent() == parent())
        placeFullNote();
}

void LMInput::onDispose() {
    // The note is no child of the input and would otherwise stay behind on the parent.
    if (const auto note = std::exchange(_fullNote, nullptr))
        note->removeFromParent(true);
    StyledInput::onDispose();
}

} // namespace lm
