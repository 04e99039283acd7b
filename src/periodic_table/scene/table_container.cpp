/*
 * Moves one set of element cubes from layout to layout and keeps the bounds of the table as it
 * will stand once they arrive. setLayout is the main path: it positions the cells, starts a glide
 * for each visible cube, sets `_home` and then measures. Filter and scale changes go through
 * refreshScales, which restyles the cubes in place. Both paths end in refreshBounds, which works
 * from cells and `_home` rather than from nodes still in motion.
 */
#include "periodic_table/scene/table_container.h"

#include "periodic_table/model/table_layout.h"
#include "periodic_table/model/utils.h"
#include "periodic_table/scene/element_cube.h"
#include "platform/display/animation/tween.h"

namespace lm::kelvorn {

namespace {

using display::transitions::EASE_OUT;
using display::transitions::EASE_OUT_BACK;
using engine::Vector3;

constexpr double LayoutPlane = -4;
/// Between two cubes, as a scale ripples through the table.
constexpr Millis Stagger = 15ms;

// Rows count downwards, so y is negated: cell (2, 3) stands at (8.4, -12.6, -4).
Vector3 placeOf(const CubePosition& cell) {
    return {cell.x * TableContainer::GRID_STEP, -cell.y * TableContainer::GRID_STEP, LayoutPlane};
}

void animate(engine::Node& node, const TweenValues& values, double seconds, const QString& transition,
             double delay = 0) {
    const auto tween = make<display::Tween>(&node, seconds, transition);
    for (const auto& [name, value] : values)
        tween->animate(name, value);
    tween->delay = delay;
    display::animationClock().add(tween);
}

} // namespace

void TableContainer::setupElements(const Elements& elements, const Ref<engine::LightPicker>& lights) {
    setMouseChildren(false);
    for (const auto& element : elements) {
        element->setupCube(lights);
        // Functional elements are not moved here; glideTo gives them their own starting point.
        if (!element->isFunctional())
            element->cube()->moveTo(Utils::random(30), 30, 0);
        addChild(element->cube());
    }
}

void TableContainer::setLayout(Ref<TableLayout> layout) {
    _layout = std::move(layout);
    // Runs before the cells are read, so that the loop sees whatever it changes in them.
    if (_layout->positionFunction)
        _layout->positionFunction();
    for (const CubePosition& cell : _layout->cubes) {
        cell.element->setIsVisible(cell.visible);
        if (cell.visible)
            glideTo(cell);
    }
    // Must be set before refreshBounds, which adds it to every cell it measures. A verticalLength
    // of 9 gives y = -10.5 + 10 * 4.2 = 31.5.
    _home = {DEFAULT_POSITION_X, FLOOR_POSITION_Y + (_layout->verticalLength() + 1) * GRID_STEP, 0};
    animate(*this, {{"x", _home.x}, {"y", _home.y}}, 2, EASE_OUT);
    refreshBounds();
}

void TableContainer::glideTo(const CubePosition& cell) {
    constexpr double LiftSeconds = 0.4;
    const auto differs = [](double a, double b) { return std::abs(a - b) > 1e-6; };
    ElementCube& cube = *cell.element->cube();
    const Vector3 place = placeOf(cell);
    const bool isLink = cell.element->isFunctional();
    // A link skips the lift: it jumps to one cube's width left of its place, keeping its y, and
    // slides in after 0.6 seconds.
    if (isLink)
        cube.moveTo(place.x - ElementCube::CUBE_SIZE, cube.y(), 2);
    else if (differs(cube.x(), place.x) && differs(cube.y(), place.y))
        animate(cube, {{"z", Utils::random(30, -20)}}, LiftSeconds, EASE_OUT_BACK);
    // For the other cubes the delay equals the length of the lift, so the two tweens of z follow
    // each other instead of competing. A cube that changes only its row or only its column waits
    // as long, but stays down.
    animate(cube, {{"x", place.x}, {"y", place.y}, {"z", place.z}}, 1, EASE_OUT, isLink ? 0.6 : LiftSeconds);
}

void TableContainer::setCategory(const Ref<Category>& category) {
    refreshScales();
    // The layout is run again only for a changed category, because setLayout restarts every glide.
    if (std::exchange(_category, category) != category && _layout->positionFunction)
        setLayout(_layout);
}

void TableContainer::setScaler(Ref<Property> scale) {
    _scale = std::move(scale);
    refreshScales();
}

void TableContainer::refreshScales() {
    // Before the first layout, setScaler only stores its scale; the next refreshScales after a
    // layout applies it.
    if (!_layout)
        return;
    if (_layout->positionFunction)
        _layout->positionFunction();
    // Counts enabled elements only, so disabled ones leave no gap in the ripple: the third enabled
    // one starts after 45 ms.
    int turn = 0;
    for (const CubePosition& cell : _layout->cubes) {
        Element& element = *cell.element;
        element.setIsVisible(cell.visible);
        if (!element.isEnabled())
            continue;
        if (_scale)
            element.setPropertyScale(*_scale, ++turn * Stagger);
        else
            element.resetPropertyScale();
    }
    refreshBounds();
}

void TableContainer::refreshBounds() {
    _layoutBounds->reset();
    _focusBounds.reset();
    for (const CubePosition& cell : _layout->cubes) {
        if (!cell.visible || cell.element->isFunctional())
            continue;
        const Vector3 origin = _home + placeOf(cell);
        const Vector3 extent{ElementCube::CUBE_SIZE, -ElementCube::CUBE_SIZE, -cell.element->cube()->depth()};
        // Two opposite corners are enough for a box that lies along the axes.
        for (const Vector3& corner : {origin, origin + extent}) {
            _layoutBounds->addPoint(corner.x, corner.y, corner.z);
            if (cell.element->isEnabled())
                _focusBounds.addPoint(corner.x, corner.y, corner.z);
        }
    }
}

void TableContainer::centerToElement(const engine::Node& camera, const Element& element) {
    // Cube positions are relative to the container: with the camera at 0 and a cube at 8.4, the
    // container goes to -8.4. `_home` stays as it is, and so do the bounds.
    slideTo(camera.x() - element.cube()->x());
}

void TableContainer::slideTo(double x) {
    animate(*this, {{"x", x}}, 1, EASE_OUT);
}

// Takes children from the back until none are left, since each removal shortens the list being
// read.
void TableContainer::onDispose() {
    // The cubes belong to their records.
    while (!children().empty())
        children().back()->removeFromParent();
    _layout = nullptr;
    Node::onDispose();
}

} // namespace lm::kelvorn
