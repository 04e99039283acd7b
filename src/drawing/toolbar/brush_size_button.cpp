/*
 * Lets the user choose a brush size with a slider in a callout and shows that size as a disc on a
 * toolbar button. The size is a value from 0 to 1, which the button turns into a radius. Slider
 * events travel upwards: the panel dispatches them again, and the button takes the value, redraws
 * its disc and dispatches in turn. Calling setValue on the button passes a value down to the
 * panel, and colours arrive through the ON_PICKED_COLOR notification. The button also makes and
 * redraws the two icons at the slider's ends.
 */
#include "drawing/toolbar/brush_size_button.h"

#include "controls/widgets/ui_slider.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "platform/display/shape.h"
#include "platform/display/sliced_image.h"
#include "services/lang/term.h"

namespace lm::drawing {

// --- the slider panel ---

ToolbarSliderComponent::ToolbarSliderComponent(Ref<display::DisplayObject> minimumIcon,
                                               Ref<display::DisplayObject> maximumIcon)
    : _minimumIcon(std::move(minimumIcon)), _maximumIcon(std::move(maximumIcon)) {}

void ToolbarSliderComponent::construct() {
    ToolbarCalloutComponent::construct();
    for (const auto& icon : {_minimumIcon, _maximumIcon}) {
        const QRectF bounds = icon->localBounds();
        // With the pivot in the middle of the bounds, layout can place an icon by its centre
        // wherever its drawing starts.
        icon->setPivotX(bounds.center().x());
        icon->setPivotY(bounds.center().y());
        icon->setTouchable(false);
        addChild(icon);
    }
}

Ref<UISlider> ToolbarSliderComponent::makeSlider(bool horizontal) {
    auto slider = make<UISlider>();
    slider->setSpeech(term("DRAWING_BRUSH_SIZE"));
    slider->setMinimum(0);
    slider->setMaximum(1);
    // A slider made late starts from the stored value, so it agrees with an earlier setValue.
    slider->setValue(_value);
    slider->setDirection(horizontal ? kit::Direction::Horizontal : kit::Direction::Vertical);
    // The lambda keeps a pointer to the event type itself, not to an element of this temporary
    // list, so it stays valid after the loop.
    for (const auto* type : {&kit::Control::CHANGE, &kit::Control::BEGIN_INTERACTION, &kit::Control::END_INTERACTION})
        slider->on(*type, this, [this, type] { dispatch(*type); });
    addChild(slider);
    return slider;
}

// Makes a slider the first time its direction is asked for and keeps it afterwards. Any word other
// than "horizontal" counts as vertical. The slider is made before the base gets the direction, so
// there is one to lay out.
void ToolbarSliderComponent::setDirection(const QString& direction) {
    if (direction == "horizontal" && !_horizontal)
        _horizontal = makeSlider(true);
    else if (direction != "horizontal" && !_vertical)
        _vertical = makeSlider(false);
    ToolbarCalloutComponent::setDirection(direction);
}

UISlider* ToolbarSliderComponent::slider() const {
    return isHorizontal() ? _horizontal.get() : _vertical.get();
}

double ToolbarSliderComponent::value() const {
    // The user's movements are not written to _value here, so the slider itself is asked; the
    // stored value answers while there is none.
    const auto* current = slider();
    return current ? current->value() : _value;
}

void ToolbarSliderComponent::setValue(double value) {
    _value = value;
    // The slider that isn't showing is set too, so a change of direction keeps the value.
    for (auto* slider : {_horizontal.get(), _vertical.get()})
        if (slider)
            slider->setValue(value);
}

void ToolbarSliderComponent::layout() {
    ToolbarCalloutComponent::layout();
    const double s = uiScale(), fw = frameWidth(), fh = frameHeight();
    if (isHorizontal() && _horizontal) {
        // Leaves one unit at each end for the icons: with a widthQuad of 5 and a ui scale of 1 the
        // slider is 294 wide.
        _horizontal->setWidth((widthQuad() - 2) * 98 * s);
        // The height used for centring on the next line is up to date only after this.
        _horizontal->validate();
        _horizontal->setPosition(100 * s, std::floor((100 * s - _horizontal->height()) / 2));
        _minimumIcon->setPosition(50 * s, std::floor(fh / 2));
        _maximumIcon->setPosition(fw - 50 * s, std::floor(fh / 2));
        addChild(_horizontal);
        if (_vertical)
            _vertical->removeFromParent();
    } else if (!isHorizontal() && _vertical) {
        _vertical->setHeight((heightQuad() - 2) * 98 * s);
        _vertical->validate();
        _vertical->setPosition(std::floor((100 * s - _vertical->width()) / 2), 100 * s);
        // Upright, the maximum stands at the top and the minimum at the bottom.
        _maximumIcon->setPosition(std::floor(fw / 2), 50 * s);
        _minimumIcon->setPosition(std::floor(fw / 2), fh - 50 * s);
        addChild(_vertical);
        if (_horizontal)
            _horizontal->removeFromParent();
    }
}

void ToolbarSliderComponent::onDispose() {
    // The panel just drops its references; the button that made the icons disposes of them.
    _minimumIcon = _maximumIcon = nullptr;
    for (auto* slider : {_horizontal.get(), _vertical.get()})
        if (slider)
            slider->off(kit::Control::CHANGE, this);
    ToolbarCalloutComponent::onDispose();
}

// --- the button ---

ToolbarBrushSizeButton::ToolbarBrushSizeButton() : ToolbarButton(QString()) {}

void ToolbarBrushSizeButton::construct() {
    ToolbarButton::construct();
    const double maximum = maximumRadius();
    _radius = maximum / 2;
    const QPointF centre(frameWidth() / 2, frameHeight() / 2);
    _background = make<display::Shape>();
    QPainterPath disc;
    disc.addEllipse(centre, maximum, maximum);
    _background->fill(disc, 0xEBEBEB);
    _background->stroke(disc, QPen(QColor(0xCC, 0xCC, 0xCC), 1));
    _background->setTouchable(false);
    _brushDisc = make<display::Shape>();
    _brushDisc->setTouchable(false);
    _minimumIcon = make<display::Shape>();
    _maximumIcon = make<display::Shape>();
    // Above the button's own layers, below its frame.
    const int frame = childIndex(&border());
    // The background takes the frame's index and pushes the frame up by one, and the disc then
    // does the same: with the frame at 5, they end at 5 and 6 and the frame at 7.
    addChildAt(_background, frame);
    addChildAt(_brushDisc, frame + 1);
    _slider = make<ToolbarSliderComponent>(_minimumIcon, _maximumIcon);
    _slider->setValue(_value);
    // The start of an interaction is not passed on, though the panel dispatches it.
    for (const auto* type : {&kit::Control::CHANGE, &kit::Control::END_INTERACTION})
        _slider->on(*type, this, [this, type] { onSlider(*type); });
    setToggleComponent(_slider);
    NotificationCenter::addEventListener(NotificationCenter::ON_PICKED_COLOR, this, [this](NotificationEvent& event) {
        if (const auto* picked = event.data<Color>())
            setColor(*picked);
    });
    drawDiscs();
}

double ToolbarBrushSizeButton::maximumRadius() const {
    return 0.25 * std::min(frameWidth(), frameHeight());
}

void ToolbarBrushSizeButton::setValue(double value) {
    // NaN has to be caught first, since std::clamp would hand it back unchanged.
    if (std::isnan(value))
        return;
    _value = std::clamp(value, 0.0, 1.0);
    if (_slider)
        _slider->setValue(_value);
    // The radius runs from 2 to the maximum: with a maximum of 20, a value of 0.5 gives 11.
    _radius = 2 + _value * (maximumRadius() - 2);
    drawDiscs();
}

void ToolbarBrushSizeButton::setColor(const Color& color) {
    _color = color;
    drawDiscs();
}

void ToolbarBrushSizeButton::onSlider(const EventType<>& type) {
    // Keeps the button alive should a listener drop it during the dispatch.
    const auto self = ref(this);
    _value = _slider->value();
    _radius = 2 + _value * (maximumRadius() - 2);
    drawDiscs();
    dispatch(type);
}

void ToolbarBrushSizeButton::drawDiscs() {
    // A colour or value may be set before construct has made the shapes; this disc stands for the
    // icons too, as they are made together.
    if (!_brushDisc)
        return;
    const double maximum = maximumRadius();
    const QPointF centre(frameWidth() / 2, frameHeight() / 2);
    _brushDisc->clear();
    QPainterPath disc;
    disc.addEllipse(centre, _radius, _radius);
    _brushDisc->fill(disc, _color.rgb());
    _brushDisc->stroke(disc, QPen(Qt::white, 2));
    _minimumIcon->clear();
    // The icons mark the ends of the range with fixed radii, so they follow the colour but not the
    // chosen size.
    _minimumIcon->fillCircle({0, 0}, maximum / 2, _color.rgb());
    _maximumIcon->clear();
    _maximumIcon->fillCircle({0, 0}, maximum, _color.rgb());
}

void ToolbarBrushSizeButton::onDispose() {
    NotificationCenter::removeEventListener(NotificationCenter::ON_PICKED_COLOR, this);
    // The panel goes before the shapes because two of them are its icons.
    if (_slider) {
        _slider->off(kit::Control::CHANGE, this);
        _slider->off(kit::Control::END_INTERACTION, this);
        _slider->removeFromParent();
        disposeAndClear(_slider);
    }
    for (auto* shape : {_background.get(), _brushDisc.get(), _minimumIcon.get(), _maximumIcon.get()})
        if (shape)
            shape->dispose();
    ToolbarButton::onDispose();
}

} // namespace lm::drawing
