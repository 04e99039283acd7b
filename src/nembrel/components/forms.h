#pragma once

#include "nembrel/text_format.h"
#include "platform/core/value.h"
#include "platform/display/text/scroll_text_field.h"
#include "platform/display/vector_sprite.h"

#include <map>

namespace lm::nembrel {

/// A text format held as an object, so that styles can carry it.
class TextFormatObject : public Object {
public:
    explicit TextFormatObject(TextFormat format = {}) : format(std::move(format)) {}
    TextFormat format;
};

/// The styles of every component of a class, by the class's dotted name.
struct StyleManager {
    static void setComponentStyle(const QString& className, const QString& name, const Value& value);
    static Value getComponentStyle(const QString& className, const QString& name);
    static void clear();
};

/// The base of the small form component set: a drawn box of a size, with styles of its own over its class's. A style
/// "skin" that holds a display object draws that in place of the box; "textFormat" sets the label's format.
class FormComponent : public display::VectorSprite {
public:
    /// The component's dotted class name.
    virtual QString componentClass() const = 0;

    void setStyle(const QString& name, const Value& value);
    /// The component's own, else its class's; undefined for neither.
    Value getStyle(const QString& name) const;

    double width() const override { return _width; }
    double height() const override { return _height; }
    void setWidth(double width) override { setSize(width, _height); }
    void setHeight(double height) override { setSize(_width, height); }
    void setSize(double width, double height) override;

protected:
    void construct() override;
    virtual void draw();
    display::TextFormat labelFormat() const;

    double _width = 100, _height = 22;

private:
    std::map<QString, Value> _styles;
    Ref<display::DisplayObject> _skin;
};

/// A push button, check box or radio button: a label beside or on a box.
class LabelButton : public FormComponent {
public:
    explicit LabelButton(QString kind);
    QString componentClass() const override { return "nembrel.forms." + _kind; }
    QString label() const { return _label->text(); }
    void setLabel(const QString& text);
    bool selected() const { return _selected; }
    void setSelected(bool selected);

protected:
    void construct() override;
    void draw() override;

private:
    QString _kind;
    Ref<display::TextField> _label;
    bool _selected = false;
};

class PushButton : public LabelButton {
public:
    PushButton() : LabelButton("Button") {}
};
class CheckBox : public LabelButton {
public:
    CheckBox() : LabelButton("CheckBox") {}
};
class RadioButton : public LabelButton {
public:
    RadioButton() : LabelButton("RadioButton") {}
};

/// A one-line (TextInput) or many-line (TextArea) field.
class TextEntry : public FormComponent {
public:
    explicit TextEntry(bool multiline);
    QString componentClass() const override {
        return _multiline ? "nembrel.forms.TextArea" : "nembrel.forms.TextInput";
    }
    QString htmlText() const { return _field->htmlText(); }
    void setHtmlText(const QString& html) { _field->setHtmlText(html); }
    QString text() const { return _field->plainText(); }
    const Ref<display::ScrollTextField>& field() const { return _field; }

protected:
    void construct() override;
    void draw() override;

private:
    bool _multiline;
    Ref<display::ScrollTextField> _field;
};

class TextInput : public TextEntry {
public:
    TextInput() : TextEntry(false) {}
};
class TextArea : public TextEntry {
public:
    TextArea() : TextEntry(true) {}
};

/// Items to choose from; it shows the selected one.
class ComboBox : public FormComponent {
public:
    QString componentClass() const override { return "nembrel.forms.ComboBox"; }
    /// A list of texts, or of records with a "label".
    const Value& dataProvider() const { return _items; }
    void setDataProvider(const Value& items);
    int selectedIndex() const { return _selected; }
    QString selectedLabel() const;

protected:
    void construct() override;
    void draw() override;

private:
    Value _items = Value::list();
    int _selected = 0;
    Ref<display::TextField> _label;
};

} // namespace lm::nembrel
