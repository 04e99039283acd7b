/*
 * Stands between a box layout and its targets, whose positions and sizes it reads and writes by
 * property name. The constructor checks the target first and then writes the fixed sizes, while
 * percentages are only stored in the size rules. A nested layout is measured by its content
 * instead of its size properties. A spacer follows the same path with a placeholder as its target.
 */
#include "foundation/layout/layout_item.h"

#include "foundation/layout/box_layout.h"
#include "platform/core/errors.h"
#include "platform/core/property_table.h"

namespace lm {
namespace {

// Gives a spacer real properties to hold its place and size, so it passes the same check as any
// other target. The table is built on the first call and shared by all placeholders.
struct Placeholder final : Object {
    const PropertyTable& properties() const override {
        static const PropertyTable table{Object::properties(),
                                         {property("x", &Placeholder::x), property("y", &Placeholder::y),
                                          property("width", &Placeholder::width),
                                          property("height", &Placeholder::height)}};
        return table;
    }

    double x = 0, y = 0, width = 0, height = 0;
};

// A percentage property is accepted in place of the plain one. Such a target passes, but if it
// lacks "width", reading its width gives `Unset` and writing it does nothing.
void requireLayoutProperties(const Object& target) {
    const PropertyTable& table = target.properties();
    if (!table.find("x"))
        throw Error("Layout _item has to have a 'x' property");
    if (!table.find("width") && !table.find("percentWidth"))
        throw Error("Layout _item has to have a 'width' or 'percentWidth' property");
    if (!table.find("height") && !table.find("percentHeight"))
        throw Error("Layout _item has to have a 'height' or 'percentHeight' property");
}

} // namespace

LayoutSize::LayoutSize(const QString& text) {
    // "50%" becomes percent 50 and leaves `fixed` unset; "120" becomes fixed 120 and leaves
    // `percent` unset. An empty text sets neither.
    if (const qsizetype sign = text.indexOf('%'); sign >= 0)
        percent = valueOr(parseNumber(QString(text).remove(sign, 1)), 0);
    else if (!text.isEmpty())
        fixed = parseNumber(text);
}

LayoutItem::LayoutItem(Ref<Object> target, LayoutSize width, LayoutSize height, double minWidth, double maxWidth,
                       double minHeight, double maxHeight)
    : _target(std::move(target)), _widthRule{width.percent, minWidth, maxWidth}, _heightRule{height.percent, minHeight,
                                                                                             maxHeight} {
    if (!_target)
        throw Error("LayoutItem: there is no target.");
    requireLayoutProperties(*_target);
    // Snapping is still off at this point, so these sizes reach the target unrounded.
    if (isSet(width.fixed))
        setWidth(width.fixed);
    if (isSet(height.fixed))
        setHeight(height.fixed);
}

LayoutBase* LayoutItem::nestedLayout() const {
    return dynamic_cast<LayoutBase*>(_target.get());
}

double LayoutItem::position(Qt::Orientation axis) const {
    return read(axis == Qt::Horizontal ? "x" : "y");
}

void LayoutItem::setPosition(Qt::Orientation axis, double position) {
    write(axis == Qt::Horizontal ? "x" : "y", _snapToPixels ? roundHalfUp(position) : position);
}

double LayoutItem::size(Qt::Orientation axis) const {
    if (const LayoutBase* nested = nestedLayout())
        return axis == Qt::Horizontal ? nested->getContentWidth() : nested->getContentHeight();
    return read(axis == Qt::Horizontal ? "width" : "height");
}

void LayoutItem::setSize(Qt::Orientation axis, double size) {
    write(axis == Qt::Horizontal ? "width" : "height", _snapToPixels ? roundHalfUp(size) : size);
}

double LayoutItem::read(const QString& name) const {
    // A missing property or a forgotten target reads as `Unset`, and `write` skips both silently.
    // This is what lets `setVisible` run on a target without "visible".
    const NamedProperty* property = _target ? _target->properties().find(name) : nullptr;
    return property ? property->get(*_target).toNumber() : Unset;
}

void LayoutItem::write(const QString& name, const Value& value) {
    if (const NamedProperty* property = _target ? _target->properties().find(name) : nullptr)
        property->set(*_target, value);
}

void LayoutItem::onDispose() {
    _target = nullptr;
    Object::onDispose();
}

Spacer::Spacer(LayoutSize width, LayoutSize height, double minWidth, double maxWidth, double minHeight,
               double maxHeight)
    : LayoutItem(make<Placeholder>(), width, height, minWidth, maxWidth, minHeight, maxHeight) {}

} // namespace lm
