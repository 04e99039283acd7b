#pragma once

#include "platform/core/value.h"

namespace lm {

class LayoutBase;

/// A size as a layout takes it: nothing, a number, or a text such as "120" or "100%".
struct LayoutSize {
    LayoutSize() = default;
    LayoutSize(double fixed) : fixed(fixed) {}
    LayoutSize(int fixed) : fixed(fixed) {}
    LayoutSize(const QString& text);
    LayoutSize(const char* text) : LayoutSize(QString(text)) {}

    double fixed = Unset;
    double percent = Unset;
};

/// One entry of a box layout: a display object, a nested layout, or anything else with the properties "x", "y", "width"
/// and "height", together with its size rules.
class LayoutItem : public Object {
public:
    /// How the item is sized along one axis. The limits apply to percentage sizes only; unset means none.
    struct SizeRule {
        double percent = Unset;
        double minimum = Unset;
        double maximum = Unset;
        double normalizedPercent = Unset;
    };

    /// A fixed size is written to the target at once. Throws when the target lacks a needed property.
    explicit LayoutItem(Ref<Object> target, LayoutSize width = {}, LayoutSize height = {}, double minWidth = Unset,
                        double maxWidth = Unset, double minHeight = Unset, double maxHeight = Unset);

    const Ref<Object>& target() const { return _target; }

    double percentWidth() const { return _widthRule.percent; }
    void setPercentWidth(double percent) { _widthRule.percent = percent; }
    double percentHeight() const { return _heightRule.percent; }
    void setPercentHeight(double percent) { _heightRule.percent = percent; }
    double normalizedPercentWidth() const { return _widthRule.normalizedPercent; }
    double normalizedPercentHeight() const { return _heightRule.normalizedPercent; }
    double minWidth() const { return _widthRule.minimum; }
    void setMinWidth(double width) { _widthRule.minimum = width < 0 ? 0 : width; }
    double maxWidth() const { return _widthRule.maximum; }
    void setMaxWidth(double width) { _widthRule.maximum = width; }
    double minHeight() const { return _heightRule.minimum; }
    void setMinHeight(double height) { _heightRule.minimum = height < 0 ? 0 : height; }
    double maxHeight() const { return _heightRule.maximum; }
    void setMaxHeight(double height) { _heightRule.maximum = height; }

    /// The size of a nested layout is that of its content. Written values are rounded when snapping.
    double x() const { return position(Qt::Horizontal); }
    void setX(double x) { setPosition(Qt::Horizontal, x); }
    double y() const { return position(Qt::Vertical); }
    void setY(double y) { setPosition(Qt::Vertical, y); }
    double width() const { return size(Qt::Horizontal); }
    void setWidth(double width) { setSize(Qt::Horizontal, width); }
    double height() const { return size(Qt::Vertical); }
    void setHeight(double height) { setSize(Qt::Vertical, height); }

    void setSnapToPixels(bool snap) { _snapToPixels = snap; }
    void setVisible(bool visible) { write("visible", visible); }

    /// Forgets the target, without disposing it.
    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    friend class LayoutBase;

    SizeRule& rule(Qt::Orientation axis) { return axis == Qt::Horizontal ? _widthRule : _heightRule; }
    LayoutBase* nestedLayout() const;
    double position(Qt::Orientation axis) const;
    void setPosition(Qt::Orientation axis, double position);
    double size(Qt::Orientation axis) const;
    void setSize(Qt::Orientation axis, double size);
    double read(const QString& name) const;
    void write(const QString& name, const Value& value);

    Ref<Object> _target;
    SizeRule _widthRule;
    SizeRule _heightRule;
    bool _snapToPixels = false;
};

/// An item that only takes space.
class Spacer final : public LayoutItem {
public:
    explicit Spacer(LayoutSize width = {}, LayoutSize height = {}, double minWidth = Unset, double maxWidth = Unset,
                    double minHeight = Unset, double maxHeight = Unset);
};

} // namespace lm
