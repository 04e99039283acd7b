/*
 * Joins an element's data to the cube that shows it. Enabled and visible states are kept by the
 * cube alone, while the record turns a property value into a depth factor and hands it over.
 * Disposing the record disposes its cube, after which these calls have nothing to act on.
 */
#include "periodic_table/model/element.h"

#include "periodic_table/model/property.h"
#include "periodic_table/scene/element_cube.h"

namespace lm::kelvorn {

// `_color` reads the category out of `_data`, so `_data` must stay declared before it in the
// class.
Element::Element(ElementData data)
    : _data(std::move(data)), _cube(make<ElementCube>()),
      _color(category() ? category()->color() : CategoryColors::DefaultCategoryColor) {}

Element::Element(ElementData data, Rgb color, QString funcName)
    : _data(std::move(data)), _cube(make<ElementCube>()), _color(color), _funcName(std::move(funcName)) {}

bool Element::isEnabled() const {
    return _cube->isEnabled();
}

void Element::setIsEnabled(bool isEnabled) {
    isEnabled ? _cube->enable() : _cube->disable();
}

bool Element::isVisible() const {
    return _cube->visible();
}

void Element::setIsVisible(bool isVisible) {
    _cube->setVisible(isVisible);
}

void Element::setupCube(const Ref<engine::LightPicker>& lights) {
    _cube->setup(*this, lights);
}

// Throws if the property is not a scale, since `value()` needs a range.
double Element::factorOn(const Property& scale) const {
    const PropertyRange& range = scale.range.value();
    const PropertyValue* value = _data.getPropertyValue(scale.key, range.base);
    if (!value)
        return -1;
    // The factor is worked out once and kept, so the range must be final by then. With a range of
    // 100 to 300, a value of 150 gives 0.25; a text without a number, or a range of one point,
    // gives 0.
    if (!isSet(value->scaleFactor)) {
        const double number = value->numValue();
        const double span = range.max - range.min;
        value->scaleFactor = isSet(number) && span > 0 ? (number - range.min) / span : 0;
    }
    return value->scaleFactor;
}

void Element::setPropertyScale(const Property& scale, Millis delay) {
    _currentPropScale = factorOn(scale);
    _cube->setDepthFactor(_currentPropScale, delay);
}

void Element::resetPropertyScale() {
    _currentPropScale = 1;
    _cube->resetScale();
}

void Element::onDispose() {
    disposeAndClear(_cube);
    Object::onDispose();
}

} // namespace lm::kelvorn
