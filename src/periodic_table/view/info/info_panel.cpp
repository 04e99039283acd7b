#include "periodic_table/view/info/info_panel.h"

#include "controls/text/interactive_text_field_text_renderer.h"
#include "controls/text/lm_label.h"
#include "foundation/tween/tween.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/model/app_colors.h"
#include "periodic_table/model/element.h"
#include "periodic_table/view/info/element_box.h"
#include "periodic_table/view/info/info_panel_button.h"
#include "periodic_table/view/info/property_list_box.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/title_text.h"
#include "platform/display/image.h"
#include "platform/gestures/recognizers.h"
#include "services/lang/term.h"

namespace lm::kelvorn {

namespace {

using gestures::Gesture;
using enum InfoPanelAction;

// In design units.
constexpr QSizeF Margins(2 * 180, 2 * 100);
constexpr double Padding = 40;
constexpr double TitleSize = 160;
constexpr double TitleMinWidth = 900;
constexpr double TitleGap = 20;
constexpr QPointF TitleLineStart(56, 166);
constexpr double PropertyBoxWidth = 600;
constexpr double BoxSide = InfoPanel_ElementBox::SIDE;
constexpr double ButtonSide = 100;
constexpr double AtomSide = 300;
constexpr QSizeF NeededSize(Padding + TitleMinWidth + PropertyBoxWidth, Padding + TitleSize + TitleGap + BoxSide);

constexpr Rgb BorderColor = 0xEEEEEE;

constexpr double DegreesPerPixel = 0.15;
constexpr double MaxPanAngle = 120;
/// A drag that is let go beyond this steps to the neighbouring element.
constexpr double StepAngle = 45;

/// The encyclopaedia link as the keyboard reaches it: the pointer opens it through the panel's tap, which also closes
/// the side panel first, so a touch on it does nothing of its own. Its text is its picture, which shows over the focus
/// mark.
class PanelLink final : public LinkButton {
public:
    explicit PanelLink(const Ref<LMLabel>& text) {
        editIcons().normal = text;
        setSpeech(term("INFO_PANEL_LINK"));
    }

protected:
    void onTouch(display::TouchEvent&) override {}
};

/// Below this scale the smallest texts of the panel, 35 design units high, would be less than 10 pixels.
constexpr double ReadableScale = 10.0 / 35;
/// How far the previous and next buttons reach beyond the panel's sides, and the least room beyond them.
constexpr double ArrowReach = 75;
constexpr double EdgeGap = 10;
/// In a small window: the room above and below the panel, and the least width of the property list.
constexpr double SmallMarginV = 20;
constexpr double SmallPropertyBoxWidth = 300;

} // namespace

InfoPanel::Fit InfoPanel::fitFor(QSizeF stageSize, QMarginsF reserved) {
    const double u = uiScale();
    const QSizeF room = stageSize - Margins * u;
    // The least scale only keeps the sizes positive in a window that is too small for anything.
    const double scale =
        std::clamp(std::min(room.width() / NeededSize.width(), room.height() / NeededSize.height()), 0.1, u);
    const double readable = std::min(ReadableScale, u);
    if (scale >= readable) {
        Fit fit{scale, (stageSize - Margins * scale).toSize(), 0};
        // The next button, beyond the right side, keeps clear of what the overlay keeps at the stage's right edge.
        const double reach = stageSize.width() / 2 + fit.size.width() / 2 + (ArrowReach - 20) * scale;
        if (const double over = reach - (stageSize.width() - reserved.right()); over > 0)
            fit.size.setWidth(std::floor(fit.size.width() - 2 * over));
        return fit;
    }
    // Too small a window for the whole margins at a readable size: the panel keeps its texts readable, takes the room
    // left of the reserve with its buttons inside it, and lets the title and the property list share what is left.
    const double free = stageSize.width() - reserved.right();
    const double side = (ArrowReach + EdgeGap) * readable;
    const double high = stageSize.height() - reserved.top() - 2 * SmallMarginV * readable;
    Fit fit{readable, QSizeF(std::floor(free - 2 * side), std::floor(high)), 0};
    // The panel's origin stands 20 right of its middle.
    fit.offsetX = std::round(stageSize.width() / 2 - (side + fit.size.width() / 2 + 20 * readable));
    return fit;
}

InfoPanel::InfoPanel(QSizeF stageSize, QMarginsF reserved) : _fit(fitFor(stageSize, reserved)) {}

bool InfoPanel::fits(QSizeF stageSize, QMarginsF reserved) const {
    const Fit fit = fitFor(stageSize, reserved);
    return fit.scale == _fit.scale && fit.size == _fit.size && fit.offsetX == _fit.offsetX;
}

QRectF InfoPanel::reach() const {
    const double arrows = ArrowReach * _fit.scale;
    return {-width() / 2 - 20 * _fit.scale - arrows, -height() / 2, width() + 2 * arrows, height()};
}

void InfoPanel::construct() {
    Sprite::construct();
    createContent();
    createButtons();
    createGestures();
    hide();
}

void InfoPanel::createContent() {
    const double s = _fit.scale;
    const double padding = px(Padding, s);
    _container = addChild(make<display::Sprite>());
    _container->setPosition(roundHalfUp(-width() / 2 - 20 * s), roundHalfUp(-height() / 2));
    _container->addChild(make<display::Quad>(width(), height(), AppColors::INFOPANEL_BG))->setAlpha(0);

    _elementBox = _container->addChild(make<InfoPanel_ElementBox>(s));
    _elementBox->setPosition(padding, height() - padding - px(BoxSide, s));

    const double besideBox = width() - 3 * padding - px(BoxSide, s);
    const QSizeF listSize(std::max(std::min(px(PropertyBoxWidth, s), besideBox), px(SmallPropertyBoxWidth, s)),
                          height() - 2 * padding);
    _propertyBox = _container->addChild(make<InfoPanel_PropertyListBox>(listSize, s));
    _propertyBox->setPosition(width() - padding - listSize.width(), padding);

    const QPointF lineStart = (TitleLineStart * s).toPoint();
    _titleLine = _container->addChild(
        make<display::Quad>(_propertyBox->x() - lineStart.x(), std::max(px(2, s), 1.0), BorderColor));
    _titleLine->setPosition(lineStart);

    _title = _container->addChild(make<TitleText>(TitleSize * s, AppColors::INFOPANEL_TITLE));
    _title->setX(padding);

    _link = make<LMLabel>(36 * s, AppColors::INFOPANEL_LINK);
    _link->setText("» Wikipedia");
    _link->setUseHandCursor(true);
    const auto link = _container->addChild(make<PanelLink>(_link));
    link->setPosition(lineStart);
    link->on(kit::Button::TRIGGERED, this, [this] {
        raise(PANEL_TAPPED);
        raise(TRIGGERED_LINK);
    });
}

void InfoPanel::createButtons() {
    const double s = _fit.scale;
    const double side = px(ButtonSide, s);
    _closeButton = addButton(PANEL_CLOSED, "close", {width() - side, 0, side, side}, true);
    _closeButton->setSpeech(term("INFO_PANEL_CLOSE"));
    _closeButton->editIcons().normal = AppAssets::getImage(AppAssets::Icon_CloseClass, s);

    const double atom = AtomSide * s;
    const auto atomButton =
        addButton(TOGGLE_SHELLBEND, "atom", {(width() - atom) / 2, (height() - atom) / 2, atom, atom});
    atomButton->removeSkin();
    atomButton->setSpeech(term("INFO_PANEL_ATOM"));

    const auto addArrow = [&](InfoPanelAction action, const QString& name, double x, const QString& speech) {
        const auto button = addButton(action, name, {roundHalfUp(x), _elementBox->y(), side, px(BoxSide, s)});
        button->setSpeech(speech);
        const auto arrow = make<display::Sprite>();
        const auto image = arrow->addChild(AppAssets::getImage(AppAssets::Icon_NavArrowClass, s));
        if (action == TRIGGERED_PREV) {
            image->setX(image->width());
            image->setScaleX(-s);
        }
        button->removeSkin();
        button->editIcons().normal = arrow;
    };
    addArrow(TRIGGERED_PREV, "previous", -0.75 * side, term("INFO_PANEL_PREVIOUS"));
    addArrow(TRIGGERED_NEXT, "next", width() - 0.25 * side, term("INFO_PANEL_NEXT"));
}

Ref<InfoPanelButton> InfoPanel::addButton(InfoPanelAction action, const QString& name, const QRectF& place,
                                          bool useBorders) {
    auto button = _container->addChild(make<InfoPanelButton>(useBorders));
    button->setName(name);
    button->on(kit::Button::TRIGGERED, this, [this, action] {
        raise(PANEL_TAPPED);
        raise(action);
    });
    kit::place(button.get(), place);
    return button;
}

void InfoPanel::createGestures() {
    _tap = make<gestures::TapGesture>(ref(this));
    _tap->on(Gesture::RECOGNIZED, this, &InfoPanel::onTap);

    _swipe = make<gestures::SwipeGesture>(ref(this));
    _swipe->direction = gestures::Axis::Horizontal;
    _swipe->on(Gesture::RECOGNIZED, this, &InfoPanel::onSwipe);

    _pan = make<gestures::PanGesture>(ref(this));
    _pan->requireToFail(_swipe);
    _pan->on(Gesture::CHANGED, this, &InfoPanel::onPan);
    _pan->on(Gesture::ENDED, this, &InfoPanel::onPanEnd);
    _pan->on(Gesture::CANCELLED, this, [this] {
        _panRotationY = 0;
        raise(PAN_ROTATION_END);
    });

    _pinch = make<gestures::ZoomGesture>(ref(this));
    _pinch->on(Gesture::BEGAN, this, &InfoPanel::onPinch);
    _pinch->on(Gesture::CHANGED, this, &InfoPanel::onPinch);
    _pinch->on(Gesture::ENDED, this, &InfoPanel::onPinchEnd);
}

std::array<Gesture*, 4> InfoPanel::allGestures() const {
    return {_tap.get(), _swipe.get(), _pan.get(), _pinch.get()};
}

void InfoPanel::attachPropertyList(const PropertyList& propertyList) {
    _propertyBox->attachPropertyList(propertyList);
}

void InfoPanel::show(const Element& element, bool fades) {
    _closeButton->setColor(element.color());
    _elementBox->setColor(element.color());
    _propertyBox->setColor(element.color());
    _title->show(element.name(), _titleLine->y(), _propertyBox->x() - _title->x() - TitleGap * _fit.scale);
    _elementBox->setData(element.data());
    _propertyBox->setData(element.data());

    disposeAndClear(_showTween);
    setScale(fades ? 0.7 : 1);
    setAlpha(fades ? 0 : 1);
    if (fades)
        _showTween =
            Tween::doTween(this, {.values = {{"alpha", 1}, {"scale", 1}}, .delay = isOpened() ? 200ms : 700ms});
    setVisible(true);
    for (Gesture* gesture : allGestures())
        gesture->setEnabled(true);
}

void InfoPanel::hide() {
    setVisible(false);
    for (Gesture* gesture : allGestures())
        gesture->setEnabled(false);
}

void InfoPanel::onTap() {
    // In this order, because the link may open the side panel that a tap closes.
    raise(PANEL_TAPPED);
    if (_link->boundsIn(nullptr).contains(_tap->location()))
        raise(TRIGGERED_LINK);
}

void InfoPanel::onSwipe() {
    if (!_propertyBox->isInteracting())
        raise(_swipe->offsetX() > 0 ? TRIGGERED_PREV : TRIGGERED_NEXT);
}

void InfoPanel::onPan() {
    if (_propertyBox->isInteracting())
        return;
    if (const double step = -DegreesPerPixel * _pan->offsetX(); std::abs(_panRotationY + step) < MaxPanAngle) {
        _panRotationY += step;
        _lastPanStep = step;
    }
    raise(PAN_ROTATION);
}

void InfoPanel::onPanEnd() {
    if (_propertyBox->isInteracting())
        return;
    const double angle = std::exchange(_panRotationY, 0);
    const bool isStep = std::abs(angle) > StepAngle && angle * _lastPanStep > 0;
    raise(!isStep ? PAN_ROTATION_END : angle > 0 ? TRIGGERED_NEXT : TRIGGERED_PREV);
}

void InfoPanel::onPinch() {
    if (!_propertyBox->isInteracting() && _pinch->scaleX() != 1)
        _lastPinchFactor = _pinch->scaleX();
}

void InfoPanel::onPinchEnd() {
    if (!_propertyBox->isInteracting() && std::exchange(_lastPinchFactor, 0) < 1)
        raise(PANEL_CLOSED);
}

void InfoPanel::onDispose() {
    for (Gesture* gesture : allGestures())
        gesture->dispose();
    disposeAndClear(_showTween);
    Sprite::onDispose();
}

} // namespace lm::kelvorn
