#include "controls/focus/focus_skins.h"

#include "controls/widgets/dashed_rectangle.h"
#include "foundation/globals/globals.h"
#include "input/speech/text_to_speech.h"
#include "platform/kit/lists/list.h"
#include "platform/kit/text/text_input.h"
#include "services/lang/term.h"
#include "theme/textures.h"

namespace lm {

namespace {

constexpr Rgb Yellow = 0xFFFF00;

} // namespace

Ref<display::DisplayObject> FocusSkinFactory::create(const display::DisplayObject& control) {
    if (dynamic_cast<const kit::TextInput*>(&control))
        return nullptr;
    // Every list, the kit's own too: a veil over its rows would leave neither them nor the chosen one readable.
    if (dynamic_cast<const kit::List*>(&control))
        return make<ListFocusSkin>();
    return make<CommonFocusSkin>();
}

CommonFocusSkin::CommonFocusSkin() : _veil(addChild(make<display::Quad>(10, 10, Yellow))) {
    _veil->setAlpha(0.5);
    setTouchable(false);
}

void ListFocusSkin::initialize() {
    setTouchable(false);
    _border = addChild(make<DashedRectangle>());
    _border->setDashThickness(6 * uiScale());
    _border->setColor(Yellow);
    _background = addChild(make<display::Quad>(10, 10));
    _picture = addChild(make<display::Image>(Textures::named("focus/arrow-keys")));
    after(1000ms, [this] { update(_state, STATE_FOCUS, kit::Invalid::Size); });
}

void ListFocusSkin::draw() {
    if (!isInvalid(kit::Invalid::Size))
        return;
    _picture->setScale(1);
    kit::place(_border.get(), kit::Insets::all(2 * uiScale()).inside(actualSize()));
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
    QRectF badge(0, 0, width, 0.75 * width);
    badge.moveBottomRight(room.bottomRight());
    setAlpha(0.5);
    _background->setColor(Yellow);
    _background->setAlpha(0.7);
    kit::place(_background.get(), badge);
    centrePicture(badge, 0.8 * width);
}

void ListFocusSkin::centrePicture(const QRectF& area, double width) {
    _picture->setScale(width / _picture->width());
    _picture->setPosition(std::floor(area.center().x() - _picture->width() / 2),
                          std::floor(area.center().y() - _picture->height() / 2));
}

} // namespace lm
