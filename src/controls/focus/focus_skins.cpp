#include "controls/focus/focus_skins.h"

#include "controls/widgets/dashed_rectangle.h"
#include "foundation/globals/globals.h"
#include "input/speech/text_to_speech.h"
#include "platform/display/stage.h"
#include "platform/kit/lists/list.h"
#include "platform/kit/text/text_input.h"
#include "services/lang/term.h"
#include "theme/textures.h"

namespace lm {

namespace {

constexpr Rgb Yellow = FocusColors::Light;

/// Fills the band between a rectangle and the one inside it by that much.
void fillBand(display::Shape& shape, const QRectF& outer, double thickness, Rgb color) {
    QPainterPath band, inside;
    band.addRect(outer);
    inside.addRect(outer.adjusted(thickness, thickness, -thickness, -thickness));
    shape.fill(band.subtracted(inside), color);
}

double lineThickness() {
    return std::max(2.0, std::round(2 * uiScale()));
}

} // namespace

Ref<display::DisplayObject> FocusSkinFactory::create(const display::DisplayObject& control) {
    if (dynamic_cast<const kit::TextInput*>(&control))
        return nullptr;
    // Every list, the kit's own too: a veil over its rows would leave neither them nor the chosen one readable.
    if (dynamic_cast<const kit::List*>(&control))
        return make<ListFocusSkin>();
    return make<CommonFocusSkin>();
}

CommonFocusSkin::CommonFocusSkin()
    : _veil(addChild(make<display::Quad>(10, 10, Yellow))), _frame(addChild(make<display::Shape>())) {
    _veil->setAlpha(0.5);
    setTouchable(false);
    drawFrame();
}

void CommonFocusSkin::setWidth(double width) {
    _veil->setWidth(width);
    drawFrame();
}

void CommonFocusSkin::setHeight(double height) {
    _veil->setHeight(height);
    drawFrame();
}

// Outside the veil, so that it covers nothing of the control.
void CommonFocusSkin::drawFrame() {
    const double line = lineThickness();
    const QRectF veil({}, QSizeF(_veil->width(), _veil->height()));
    _frame->clear();
    fillBand(*_frame, veil.adjusted(-line, -line, line, line), line, Yellow);
    fillBand(*_frame, veil.adjusted(-2 * line, -2 * line, 2 * line, 2 * line), line, FocusColors::Dark);
}

void ListFocusSkin::initialize() {
    setTouchable(false);
    _line = addChild(make<display::Shape>());
    _border = addChild(make<DashedRectangle>());
    _border->setDashThickness(6 * uiScale());
    _border->setColor(FocusColors::Dark);
    _background = addChild(make<display::Quad>(10, 10));
    _picture = addChild(make<display::Image>(Textures::named("focus/arrow-keys")));
    after(1000ms, [this] { update(_state, STATE_FOCUS, kit::Invalid::Size); });
}

void ListFocusSkin::draw() {
    if (!isInvalid(kit::Invalid::Size))
        return;
    _picture->setScale(1);
    const QRectF frame = kit::Insets::all(2 * uiScale()).inside(actualSize());
    kit::place(_border.get(), frame);
    const double thickness = _border->dashThickness();
    _line->clear();
    fillBand(*_line, frame.adjusted(-thickness / 2, -thickness / 2, thickness / 2, thickness / 2), thickness, Yellow);
    const QRectF room = kit::Insets::all(10 * uiScale()).inside(actualSize());
    if (_state == STATE_INTRO)
        layOutIntro(room);
    else
        layOutBadge(room);
}

void ListFocusSkin::layOutIntro(const QRectF& room) {
    _background->setAlpha(0.3);
    kit::place(_background.get(), room);
    centrePicture({{}, room.size()}, std::min(_picture->width(), room.width() / 2));
    speak(term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION"));
}

void ListFocusSkin::layOutBadge(const QRectF& room) {
    const double width = std::min(135.0, 0.3 * actualWidth());
    const QSizeF size(width, 0.75 * width);
    const double gap = 4 * uiScale();
    const QRectF list = localBounds();
    // Beside the list at its foot, else beneath or above it at its right; inside its corner only where the stage has no
    // room around it.
    const QRectF places[] = {
        {QPointF(list.left() - gap - size.width(), list.bottom() - size.height()), size},
        {QPointF(list.right() + gap, list.bottom() - size.height()), size},
        {QPointF(list.right() - size.width(), list.bottom() + gap), size},
        {QPointF(list.right() - size.width(), list.top() - gap - size.height()), size},
    };
    const QRectF stageArea = stage() ? QRectF({}, stage()->stageSize()) : QRectF();
    const auto fits = [&](const QRectF& place) {
        return stageArea.contains(QRectF(localToGlobal(place.topLeft()), localToGlobal(place.bottomRight())));
    };
    const auto* found = std::ranges::find_if(places, fits);
    QRectF badge = found != std::end(places) ? *found : QRectF({}, size);
    if (found == std::end(places))
        badge.moveBottomRight(room.bottomRight());
    _background->setColor(Yellow);
    _background->setAlpha(1);
    kit::place(_background.get(), badge);
    centrePicture(badge, 0.8 * width);
}

void ListFocusSkin::centrePicture(const QRectF& area, double width) {
    _picture->setScale(width / _picture->width());
    _picture->setPosition(std::floor(area.center().x() - _picture->width() / 2),
                          std::floor(area.center().y() - _picture->height() / 2));
}

} // namespace lm
