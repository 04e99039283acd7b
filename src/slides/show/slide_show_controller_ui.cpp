/*
 * Builds the slide show's row of icon buttons and spreads them evenly over a background picture.
 * The parts do not exist until the bar first reaches the stage; build() then makes them, reports
 * through _ready and lays them out, and a later resize of the stage lays them out again. Movement
 * is left to _glide, which disposal stops.
 */
#include "slides/show/slide_show_controller_ui.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/globals/globals.h"
#include "foundation/util/system.h"
#include "platform/display/image.h"
#include "platform/display/native_stage.h"
#include "platform/kit/base/image_loader.h"
#include "theme/textures.h"

namespace lm::slides {

namespace {

Ref<IconButton> showButton(const QString& icon) {
    const auto button = make<IconButton>(icon, icon, icon);
    button->setColorHover(SlideShowControllerUI::ActiveColor);
    button->setColorDown(SlideShowControllerUI::ActiveColor);
    button->setUseHandCursor(true);
    return button;
}

} // namespace

void SlideShowControllerUI::construct() {
    display::Sprite::construct();
    // Heard once only, so a bar taken off the stage and put back does not build a second set of
    // parts.
    once(ADDED_TO_STAGE, this, &SlideShowControllerUI::build);
}

void SlideShowControllerUI::build() {
    display::nativeStage().on(display::Stage::RESIZE, this, &SlideShowControllerUI::layout);
    _background = addChild(make<display::Image>(Textures::named("slide-show-controller-bgr")));
    _forward = addChild(showButton("slide-show-next"));
    _backward = addChild(showButton("slide-show-previous"));
    _stop = addChild(showButton("slide-show-stop"));
    _maximize = addChild(showButton("slide-show-maximize"));
    _maximize->setIsToggle(true);
    const auto minimize = makeIcon("slide-show-minimize");
    const auto minimizeActive = [] {
        auto icon = makeIcon("slide-show-minimize");
        icon->setColor(ActiveColor);
        return icon;
    };
    _maximize->editIcons().selected = minimize;
    _maximize->editIcons().selectedHover = minimizeActive();
    _maximize->editIcons().selectedDown = minimizeActive();
    _maximize->setVisible(System::isDesktop());
    for (const auto& button : {_forward, _backward, _stop, _maximize})
        button->validate();
    // The buttons are validated by now, so their widths can be read. layout() follows the callback
    // and so takes in what it changed, such as whether _maximize is visible.
    _ready();
    layout();
}

void SlideShowControllerUI::layout() {
    if (!_background)
        return;
    std::vector<Ref<IconButton>> shown{_backward, _forward, _stop};
    if (_maximize->visible())
        shown.push_back(_maximize);
    double total = 0;
    for (const auto& button : shown)
        total += button->width();
    // Equal gaps, the two ends included: a background of 400 with three buttons of 60 leaves 220
    // for four gaps of 55, so the buttons stand at 55, 170 and 285.
    const double gap = roundHalfUp((_background->width() - total) / static_cast<double>(shown.size() + 1));
    const double y = _background->y() + std::floor((_background->height() - _backward->height()) / 2);
    double x = gap;
    for (const auto& button : shown) {
        button->setPosition(x, y);
        x += button->width() + gap;
    }
}

void SlideShowControllerUI::slideTo(double x, double y, double seconds, Callback<> onArrival) {
    _glide.to(x, y, seconds, std::move(onArrival));
}

void SlideShowControllerUI::onDispose() {
    _glide.stop();
    display::nativeStage().offAll(this);
    _ready = nullptr;
    display::Sprite::onDispose();
}

} // namespace lm::slides
