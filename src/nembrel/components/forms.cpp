/*
 * Draws a small set of form controls on a shared base that resolves styles, first from the
 * component and then from a table kept per class name. Setters store their value and call draw(),
 * which rebuilds the whole look, so no state lives in the graphics. A derived construct() runs the
 * base's first, adds its text field and then draws, and a derived draw() lays out that field after
 * the box or skin behind it is in place.
 */
#include "nembrel/components/forms.h"

#include "nembrel/graphics/graphic.h"
#include "platform/core/class_registry.h"
#include "platform/core/global.h"
#include "platform/display/input/mouse_event.h"

namespace lm::nembrel {
namespace {

Global<std::map<QString, std::map<QString, Value>>> classStyles;

// The registered names are the ones componentClass() returns, so one dotted name serves both the
// registry and the class styles.
const RegisterClass<PushButton> pushButtonClass("nembrel.forms.Button");
const RegisterClass<CheckBox> checkBoxClass("nembrel.forms.CheckBox");
const RegisterClass<RadioButton> radioButtonClass("nembrel.forms.RadioButton");
const RegisterClass<TextInput> textInputClass("nembrel.forms.TextInput");
const RegisterClass<TextArea> textAreaClass("nembrel.forms.TextArea");
const RegisterClass<ComboBox> comboBoxClass("nembrel.forms.ComboBox");

void drawBox(display::VectorSprite& target, double width, double height, Rgb fill) {
    Box box(width, height, 0, 0x999999, 1, fill, 1, 3);
    box.draw(target);
}

} // namespace

void StyleManager::setComponentStyle(const QString& className, const QString& name, const Value& value) {
    (*classStyles)[className][name] = value;
}

Value StyleManager::getComponentStyle(const QString& className, const QString& name) {
    const auto forClass = classStyles->find(className);
    if (forClass == classStyles->end())
        return {};
    const auto found = forClass->second.find(name);
    return found == forClass->second.end() ? Value() : found->second;
}

void StyleManager::clear() {
    classStyles->clear();
}

void FormComponent::construct() {
    VectorSprite::construct();
    on(ADDED_TO_STAGE, this, &FormComponent::draw);
}

void FormComponent::setStyle(const QString& name, const Value& value) {
    _styles[name] = value;
    draw();
}

// An own style counts as soon as it is stored, so even an undefined value set on the component
// hides the class's.
Value FormComponent::getStyle(const QString& name) const {
    if (const auto found = _styles.find(name); found != _styles.end())
        return found->second;
    return StyleManager::getComponentStyle(componentClass(), name);
}

void FormComponent::setSize(double width, double height) {
    _width = width;
    _height = height;
    draw();
}

display::TextFormat FormComponent::labelFormat() const {
    display::TextFormat format{.font = "Arial", .size = 12, .color = 0x000000};
    if (const auto object = getStyle("textFormat").asObject<TextFormatObject>())
        format = object->format.over(format);
    return format;
}

void FormComponent::draw() {
    clearGraphics();
    // A skin that has since moved to another parent is left there.
    if (_skin && _skin->parent() == this)
        removeChild(_skin);
    // Looked up anew on each draw, so a changed style takes effect; a value that is no display
    // object gives null and with it the plain box.
    _skin = getStyle("skin").asObject<display::DisplayObject>();
    if (_skin) {
        addChildAt(_skin, 0);
        _skin->setSize(_width, _height);
    } else {
        drawBox(*this, _width, _height, 0xFFFFFF);
    }
}

LabelButton::LabelButton(QString kind) : _kind(std::move(kind)), _label(make<display::TextField>()) {}

void LabelButton::construct() {
    FormComponent::construct();
    // A click anywhere on the button is the button's, so that actions find it by its name.
    _label->setTouchable(false);
    addChild(_label);
    on(display::MouseEvent::CLICK, this, [this] {
        // A check box toggles, a click on a radio button can select it but not clear it, and a
        // push button ignores selection.
        if (_kind != "Button")
            setSelected(_kind == "RadioButton" || !_selected);
    });
    draw();
}

void LabelButton::setLabel(const QString& text) {
    _label->setText(text);
    draw();
}

void LabelButton::setSelected(bool selected) {
    _selected = selected;
    draw();
}

void LabelButton::draw() {
    if (_kind == "Button") {
        FormComponent::draw();
    } else {
        clearGraphics();
        // At height 22 the mark is 14 high and starts at y 4; a height of 10 shrinks it to 10 at y
        // 0. Radius 7 makes the full-size radio mark a circle.
        const double side = std::min(14.0, _height);
        Box mark(side, side, 0, 0x666666, 1, _selected ? 0x333333 : 0xFFFFFF, 1, _kind == "RadioButton" ? 7 : 2);
        mark.setY(int((_height - side) / 2));
        mark.draw(*this);
    }
    // The format comes before the position, since the label's width and height depend on it.
    _label->setFormat(labelFormat());
    const double left = _kind == "Button" ? (_width - _label->width()) / 2 : 20;
    _label->setPosition(left, (_height - _label->height()) / 2);
    setChildIndex(_label, numChildren());
}

TextEntry::TextEntry(bool multiline) : _multiline(multiline), _field(make<display::ScrollTextField>()) {
    if (!multiline)
        _height = 22;
    else
        _height = 100;
}

void TextEntry::construct() {
    FormComponent::construct();
    _field->setType("input");
    _field->setMultiline(_multiline);
    _field->setWordWrap(_multiline);
    addChild(_field);
    draw();
}

void TextEntry::draw() {
    FormComponent::draw();
    _field->setFormat(labelFormat());
    _field->setPosition(3, 2);
    // The insets of 3 at the sides and 2 above and below turn 100 by 22 into 94 by 18; a component
    // smaller than the insets gives 0, not a negative size.
    _field->setSize(std::max(0.0, _width - 6), std::max(0.0, _height - 4));
    setChildIndex(_field, numChildren());
}

void ComboBox::construct() {
    FormComponent::construct();
    _label = addChild(make<display::TextField>());
    on(display::MouseEvent::CLICK, this, [this] {
        const int count = int(_items.items().size());
        // Steps to the next item and wraps: with three items, 2 goes to 0. An empty list must be
        // skipped, as the remainder would divide by zero.
        if (count > 0) {
            _selected = (_selected + 1) % count;
            draw();
        }
    });
    draw();
}

void ComboBox::setDataProvider(const Value& items) {
    _items = items;
    // The old index may lie past the end of the new list.
    _selected = 0;
    draw();
}

QString ComboBox::selectedLabel() const {
    const Value item = _items[_selected];
    return item.isMap() ? item["label"].toString() : item.toString();
}

void ComboBox::draw() {
    FormComponent::draw();
    // The label is made in construct(); a draw before that shows just the box.
    if (!_label)
        return;
    _label->setFormat(labelFormat());
    _label->setText(selectedLabel() + "  ▾");
    _label->setPosition(5, (_height - _label->height()) / 2);
    setChildIndex(_label, numChildren());
}

} // namespace lm::nembrel
