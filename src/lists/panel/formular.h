#pragma once

#include "platform/kit/layout/layout_group.h"

namespace lm {

namespace display {
class Quad;
}

/// What a form needs of a row. Whatever implements it is also a display object.
class IFormItem {
public:
    virtual ~IFormItem() = default;

    virtual double leftComponentWidth() { return 0; }
    /// Where the row's right part ends, with the padding after it.
    virtual double computeRightComponentWidth() const = 0;
    /// Lays the row out for the two values below.
    virtual void update() {}

    display::DisplayObject& view() { return dynamic_cast<display::DisplayObject&>(*this); }

    /// The form writes these: the x of its divider, and its width, which may be unset.
    int dividerX = -1;
    double maximumWidth = Unset;
};

/// A caption that ends at the form's divider, and a control that begins after it. Both take their natural size.
class FormItem final : public kit::LayoutGroup, public IFormItem {
public:
    /// A fitted right component reaches to the form's right edge.
    FormItem(Ref<DisplayObject> left, Ref<DisplayObject> right, bool fitComponent = false);

    const Ref<DisplayObject>& leftComponent() const { return _left; }
    int gap() const { return _gap; }
    void setGap(int gap);

    double leftComponentWidth() override;
    double computeRightComponentWidth() const override;
    /// Does nothing off the stage.
    void update() override;

    bool fitComponent;
    double paddingRight = 0;

private:
    void alignVertically(QSizeF left, QSizeF right);

    Ref<DisplayObject> _left;
    Ref<DisplayObject> _right;
    int _gap;
};

/// A line between rows.
class FormSeparator final : public display::Sprite, public IFormItem {
public:
    /// In pixels; 0 is two design pixels.
    explicit FormSeparator(Rgb color, int thickness = 0);

    /// With the paddings.
    double width() const override;
    void setWidth(double width) override;
    void setPaddingLeft(double padding);
    double computeRightComponentWidth() const override { return width(); }

    double paddingRight = 0;

private:
    Ref<display::Quad> _line;
};

/// Rows of a caption and a control around one divider. Its settings are pixels, and count from its next validation or
/// `update`; those that `createFormItem` uses count for the rows made afterwards.
class Formular : public kit::LayoutGroup {
public:
    Formular();

    Ref<FormItem> createFormItem(const QString& caption, Ref<DisplayObject> control, bool fitComponent = false);
    void addFormItem(const Ref<IFormItem>& row);
    void addSeparator(Rgb color = 0xCCCCCC);
    /// Does nothing off the stage.
    void update();

    int hGap;
    int vGap;
    int labelFontSize;
    Rgb labelFontColor = 0x666666;
    /// While it is unset, separators are as wide as the widest row.
    double maximumWidth = Unset;
    /// Left of the widest caption.
    double paddingLeft = 0;
    /// With a maximum width, `Center` puts the divider in the middle, whatever the captions need.
    kit::HAlign hAlign = kit::HAlign::Left;
    /// Added to the divider.
    int xOffset = 0;
    int separatorPaddingLeft = 0;
    int separatorPaddingRight = 0;

protected:
    void draw() override;

private:
    double findDivider() const;

    std::vector<Ref<IFormItem>> _rows;
};

} // namespace lm
