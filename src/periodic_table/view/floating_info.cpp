#include "periodic_table/view/floating_info.h"

#include "controls/text/lm_label.h"
#include "foundation/tween/tween.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/model/app_colors.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/title_text.h"
#include "platform/display/filters.h"
#include "platform/display/sliced_image.h"
#include "services/lang/term.h"
#include "theme/textures.h"

namespace lm::kelvorn {

namespace {

constexpr double TITLE_MIN_WIDTH = 600;
/// Room for the cube, to the left of the button.
constexpr double CENTER_GAP = 200;
constexpr double TITLE_FONTSIZE = 100;
constexpr double DESCR_FONTSIZE = 40;
constexpr double ButtonRadius = 50;
/// Between the card's edges and its texts.
constexpr double INSET = 24;
/// From the card's left edge to the anchor, for the widest title.
constexpr double REACH = INSET + TITLE_MIN_WIDTH + INSET + CENTER_GAP + ButtonRadius;

/// The camera brings the selected cube to about the middle of the window, so the callout has half of it to its left.
double scaleFor(double stageWidth) {
    return std::min(uiScale(), stageWidth / 2 / REACH);
}

} // namespace

FloatInfoButton::FloatInfoButton() {
    editSkins() = {.normal = AppAssets::getImage(AppAssets::Button_AtomDefaultClass, uiScale()),
                   .down = AppAssets::getImage(AppAssets::Button_AtomSelectedClass, uiScale())};
    setUseHandCursor(true);
}

FloatingInfo::FloatingInfo(double stageWidth)
    : _localScale(scaleFor(stageWidth)), _container(addChild(make<display::Sprite>())) {
    const double s = _localScale;
    _card = _container->addChild(make<display::Scale9Image>(textures().whiteSkinTexture));
    _card->setColor(0x16263C);
    _card->setAlpha(0.9);
    _card->setTouchable(false);

    const auto glowing = _container->addChild(make<display::Sprite>());
    glowing->setFilter(make<display::GlowFilter>(AppColors::FLOATPANEL_GLOW));

    _line = glowing->addChild(make<display::Quad>(3 * s, std::max(2 * s, 1.0), AppColors::FLOATPANEL_BG));

    const auto button = glowing->addChild(make<FloatInfoButton>());
    button->setPosition(-ButtonRadius * s, -ButtonRadius * s);
    button->on(kit::Button::TRIGGERED, this, [this] { dispatch(SHOW_INFO); });
    button->setSpeech(term("CALLOUT_SHOW_INFO"));

    _description = _container->addChild(make<LMLabel>(DESCR_FONTSIZE * s, AppColors::FLOATPANEL_TEXT, true));
    _description->setY(px(8, s));
    // It lies over the neighbouring cubes, which should still be picked.
    _description->setTouchable(false);

    _title = _container->addChild(make<TitleText>(TITLE_FONTSIZE * s, AppColors::FLOATPANEL_TEXT));
    hide();
}

bool FloatingInfo::fits(double stageWidth) const {
    return scaleFor(stageWidth) == _localScale;
}

void FloatingInfo::setText(const QString& title, const QString& text) {
    const double s = _localScale;
    _title->show(title, 0, TITLE_MIN_WIDTH * s);
    _description->setText(text);

    const double inset = px(INSET, s);
    const double width = roundHalfUp(std::max(_title->width(), _description->width())) + 2 * inset;
    const double left = -width - px(CENTER_GAP + ButtonRadius, s);
    const double top = -px(TITLE_FONTSIZE, s) - inset;
    _card->setPosition(left, top);
    _card->setSize(width, _description->bounds().bottom() + inset / 2 - top);
    _line->setX(left);
    _line->setWidth(-left - ButtonRadius * s);
    _description->setX(left + inset);
    _title->setX(left + inset - px(4, s));
}

void FloatingInfo::show(const QString& title, const QString& text, bool swings) {
    setText(title, text);
    setVisible(true);
    if (!swings)
        return;
    _container->setAlpha(0);
    // Radians: about 58 degrees.
    _container->setRotation(45);
    Tween::doTween(_container, {.values = {{"alpha", 1}, {"rotation", 0}}});
}

} // namespace lm::kelvorn
