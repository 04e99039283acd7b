#pragma once

#include "periodic_table/model/category.h"
#include "periodic_table/model/element_data.h"
#include "platform/core/object.h"

namespace lm::engine {
class LightPicker;
}

namespace lm::kelvorn {

class ElementCube;
struct Property;

/// What the link records do when their cubes are picked.
inline const QString FUNC_LAYOUT_EXTENDED = QStringLiteral("LAYOUT_EXTENDED");
inline const QString FUNC_LAYOUT_COMPACT = QStringLiteral("LAYOUT_COMPACT");

/// One entry of the table, with the cube that shows it: an element, or a link record that switches the layout.
class Element : public Object {
public:
    /// An element, in its category's colour.
    explicit Element(ElementData data);
    /// A link record.
    Element(ElementData data, Rgb color, QString funcName);

    const ElementData& data() const { return _data; }
    /// Null once the record is disposed.
    const Ref<ElementCube>& cube() const { return _cube; }
    Rgb color() const { return _color; }
    bool isFunctional() const { return !_funcName.isEmpty(); }
    const QString& funcName() const { return _funcName; }

    int atomic() const { return _data.atomic; }
    int group() const { return _data.group; }
    int period() const { return _data.period; }
    const QString& name() const { return _data.name; }
    const QString& symbol() const { return _data.symbol; }
    const QString& mass() const { return _data.mass; }
    const QString& link() const { return _data.link; }
    const Ref<Category>& category() const { return _data.category; }

    /// Both are the cube's. A record is disabled while the category filter leaves it out.
    bool isEnabled() const;
    void setIsEnabled(bool isEnabled);
    bool isVisible() const;
    void setIsVisible(bool isVisible);
    /// An element that the filter lets through: what lists show and stepping stops at.
    bool isListed() const { return isEnabled() && !isFunctional(); }

    void setupCube(const Ref<engine::LightPicker>& lights);

    /// From 0 to 1 on the scale applied, or −1 without a value on it; 1 while there is no scale.
    double currentPropScale() const { return _currentPropScale; }
    void setPropertyScale(const Property& scale, Millis delay);
    void resetPropertyScale();

protected:
    void onDispose() override;

private:
    double factorOn(const Property& scale) const;

    ElementData _data;
    Ref<ElementCube> _cube;
    Rgb _color;
    QString _funcName;
    double _currentPropScale = 1;
};

using Elements = std::vector<Ref<Element>>;

} // namespace lm::kelvorn
