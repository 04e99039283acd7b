#include "controls/focus/focus_skins.h"

#include "controls/widgets/dashed_rectangle.h"
#include "foundation/globals/globals.h"
#include "platform/kit/lists/list.h"
#include "platform/kit/scrolling/scroller.h"
#include "platform/kit/text/text_input.h"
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

/// Whether what the control draws of its own, where it is not see-through, is light on the whole: light text or icons
/// need a dark veil beneath them to stay readable, dark ones a yellow one.
bool drawsLight(const display::DisplayObject& control) {
    const QImage picture = control.toImage().convertToFormat(QImage::Format_ARGB32);
    double lightness = 0;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QRgb pixel = picture.pixel(x, y); qAlpha(pixel) > 0x80) {
                lightness += qGray(pixel);
                ++count;
            }
    return count > 0 && lightness / count > 0x90;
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
    return make<CommonFocusSkin>(drawsLight(control) ? FocusColors::Dark : FocusColors::Light);
}

CommonFocusSkin::CommonFocusSkin(Rgb veil)
    : _veil(addChild(make<display::Quad>(10, 10, veil))), _frame(addChild(make<display::Shape>())) {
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
    // The yellow line is wider than the dashes, so that beside each dash there is yellow too: the dark one stands out
    // from a light panel, the yellow from a dark one, and on a middling one the yellow, along the whole length.
    const double thickness = _border->dashThickness() + 2 * lineThickness();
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
}

void ListFocusSkin::layOutBadge(const QRectF& room) {
    const double width = std::min(135.0, 0.3 * actualWidth());
    QRectF badge(0, 0, width, 0.75 * width);
    badge.moveBottomRight(room.bottomRight());
    // Framed outside by the dark shade, as the veil is, so that the yellow stands out from a light panel too.
    const double line = lineThickness();
    fillBand(*_line, badge.adjusted(-line, -line, line, line), line, FocusColors::Dark);
    // The list keeps a strip at its foot for the badge, so that no row lies beneath it.
    reserveRoom(actualHeight() - badge.top() + line + 2 * uiScale());
    _background->setColor(Yellow);
    _background->setAlpha(1);
    kit::place(_background.get(), badge);
    centrePicture(badge, 0.8 * width);
}

void ListFocusSkin::reserveRoom(double height) {
    auto* list = dynamic_cast<kit::Scroller*>(parent());
    if (!list || height == _reserved)
        return;
    list->editPadding().bottom += height - std::exchange(_reserved, height);
}

void ListFocusSkin::onDispose() {
    reserveRoom(0);
    kit::Control::onDispose();
}

void ListFocusSkin::centrePicture(const QRectF& area, double width) {
    _picture->setScale(width / _picture->width());
    _picture->setPosition(std::floor(area.center().x() - _picture->width() / 2),
                          std::floor(area.center().y() - _picture->height() / 2));
}

} // namespace lm
