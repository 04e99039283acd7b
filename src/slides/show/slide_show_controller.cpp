/*
 * Runs a slide show over a container: it restores one slide at a time into the application and
 * slides a control bar and a name label in and out. construct() prepares the controllers and shows
 * the first slide, and onBarReady() starts the entrance once the bar has its buttons. Buttons and
 * arrow keys then move through the slides until hide() starts the exit. The _isTweening flag keeps
 * align() from disturbing vertical movement, and _isEnding shuts out navigation during the exit.
 * The endings meet in destroy(), which takes effect once.
 */
#include "slides/show/slide_show_controller.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/text/text_box.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/image.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/window.h"
#include "shell/modules/application_module.h"
#include "shell/panels.h"
#include "slides/controllers/slides_data_3d_scene_dirty_controller.h"
#include "slides/controllers/slides_data_html_text_controller.h"
#include "slides/controllers/slides_data_lpl_dirty_controller.h"
#include "slides/show/slide_show_controller_ui.h"

namespace lm::slides {

namespace {

// Bar and label are centred on the 3D view when there is one, otherwise on the whole stage.
QRectF viewArea() {
    const auto* module = ApplicationModule::instance();
    if (module && module->view3D())
        return {module->view3D()->x(), module->view3D()->y(), module->view3D()->width(), module->view3D()->height()};
    const auto& stage = display::nativeStage();
    return {0, 0, stage.stageWidth(), stage.stageHeight()};
}

double stageHeight() {
    return display::nativeStage().stageHeight();
}

} // namespace

// A null list becomes an empty one, so _slides can be read without a null test.
SlideShowController::SlideShowController(display::Container& container, SharedSlides slides, Callback<> onEnd)
    : _container(&container), _slides(slides ? std::move(slides) : std::make_shared<SlideVector>()),
      _onEnd(std::move(onEnd)) {}

void SlideShowController::construct() {
    Object::construct();
    // Paired with letGo() in destroy(); the show holds itself for as long as it runs.
    holdSelf();
    if (_slides->empty()) {
        // Nothing to show: the show ends before it begins, and the player gets its panel back.
        after(1ms, &SlideShowController::endAtOnce);
        return;
    }
    const auto container = _container.lock();
    const double u = uiScale();
    _nameLabel = make<TextBox>();
    _nameLabel->setFontSize(36 * u);
    _nameLabel->setFontColor(0xFFFFFF);
    _nameLabel->setBackgroundColor(0x264367);
    _nameLabel->setBackgroundAlpha(0.85);
    _nameLabel->setBackgroundCornerRadius(16 * u);
    _nameLabel->setPadding(toInt(14 * u));
    container->addChild(_nameLabel);
    _textController = make<SlidesDataHtmlTextController>();
    _textController->editableSlides = false;
    _sceneController = make<SlidesData3DSceneDirtyController>();
    _lessonController = make<SlidesDataLPLDirtyController>();
    // Needs the label and the three controllers created above.
    restoreSlide(0);
    // The bar builds itself and calls back as soon as it reaches the stage, which may be within `addChild`.
    _bar = make<SlideShowControllerUI>(Callback<>{this, &SlideShowController::onBarReady});
    // _bar must already be assigned here, because onBarReady() reads it.
    container->addChild(_bar);
    // Does nothing if the bar isn't built yet; onBarReady() repeats the call.
    updateButtons();

    NotificationCenter::addEventListener(NotificationCenter::ON_SCREEN_STATE_CHANGE, this,
                                         &SlideShowController::onScreenStateChange);
    NotificationCenter::addEventListener(NotificationCenter::ON_HTML_PANEL_RESIZE, this, &SlideShowController::align);
    display::nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, &SlideShowController::onKeyDown);
    display::nativeStage().on(display::Stage::RESIZE, this, &SlideShowController::align);
    // Full screen can also change without the bar's button, so the button follows the window.
    display::nativeStage().window().on(runtime::Window::FULL_SCREEN, this, [this] {
        if (_bar && _bar->btnMaximize())
            _bar->btnMaximize()->setIsSelected(display::nativeStage().window().isFullScreen());
    });
}

void SlideShowController::onBarReady() {
    _bar->btnStop()->on(kit::Button::TRIGGERED, this, &SlideShowController::hide);
    _bar->btnBackward()->on(kit::Button::TRIGGERED, this, &SlideShowController::previous);
    _bar->btnForward()->on(kit::Button::TRIGGERED, this, &SlideShowController::next);
    _bar->btnMaximize()->on(kit::Control::CHANGE, this, &SlideShowController::onFullScreenToggle);
    updateButtons();

    reserveRoom();
    // Set before the bar is placed, so a resize during the entrance corrects x but leaves y to the
    // tween.
    _isTweening = true;
    _bar->setPosition(barX(), barHiddenY());
    _bar->slideTo(barX(), barShownY(), SlideSeconds, {this, [this] {
                                                          _isTweening = false;
                                                          // Catches up with a stage height that changed during
                                                          // the slide.
                                                          align();
                                                      }});
    // The label's width must be current before labelX() centres it.
    _nameLabel->validate();
    _nameLabel->setPosition(labelX(), -100 * uiScale());
    TweenUtil::tween(_nameLabel, {{"y", 12 * uiScale()}}, SlideSeconds, {}, 0ms, TweenUtil::DefaultTransition,
                     {this, [this] { _nameLabel->setX(labelX()); }});
    // hide() puts the sidebar back.
    if (const auto sidebar = ISidebar::instance.get().lock())
        sidebar->removeFromStage();
}

// Rounded down to a whole offset within the view: a view at 100 that is 1000 wide and a bar of 301
// give 100 + 349 = 449.
double SlideShowController::barX() const {
    const QRectF view = viewArea();
    return view.x() + std::floor((view.width() - (_bar ? _bar->width() : 0)) / 2);
}

// The bar's background ends 40 scaled units above the stage's bottom: 800 - 60 - 40 = 700 at scale
// 1. A missing background counts as height 0.
double SlideShowController::barShownY() const {
    const double background = _bar && _bar->background() ? _bar->background()->height() : 0;
    return stageHeight() - background - 40 * uiScale();
}

double SlideShowController::barHiddenY() const {
    return stageHeight() + 20 * uiScale();
}

double SlideShowController::labelX() const {
    const QRectF view = viewArea();
    return view.x() + std::floor((view.width() - (_nameLabel ? _nameLabel->width() : 0)) / 2);
}

// Does nothing before the bar and label exist or after destroy() has emptied them. Sizes are
// refreshed first, since both x positions depend on them.
void SlideShowController::align() {
    if (!_bar || !_nameLabel)
        return;
    _bar->layout();
    _bar->setX(barX());
    _nameLabel->validate();
    _nameLabel->setX(labelX());
    // During the exit the room is no longer claimed, so the player's bar can take it back.
    if (!_isEnding)
        reserveRoom();
    if (_isTweening)
        return;
    _bar->setY(_isEnding ? barHiddenY() : barShownY());
    _nameLabel->setY(_isEnding ? -100 * uiScale() : 12 * uiScale());
}

void SlideShowController::reserveRoom() {
    // What the bar covers is the module's bottom bar while the show runs: a caption stands above it. The bar stands
    // within the view, beside the note of a slide, which reaches down past it. The player's bar takes the room back
    // as it comes up again.
    if (const auto module = ApplicationModule::instance())
        module->setBottomBarHeight(stageHeight() - barShownY(), true);
}

// An index outside the list is ignored and the current slide stays.
void SlideShowController::restoreSlide(int index) {
    if (index < 0 || index >= static_cast<int>(_slides->size()))
        return;
    _index = index;
    const auto& slide = (*_slides)[index];
    _sceneController->restore(slide);
    _lessonController->restore(slide);
    _textController->restore(slide);
    _nameLabel->setText(slide->name());
    // The new name changes the label's width, so it is measured again before centring.
    _nameLabel->validate();
    _nameLabel->setX(labelX());
}

void SlideShowController::updateButtons() {
    if (!_bar || !_bar->isBuilt())
        return;
    // With three slides, index 0 enables only forward and index 2 only backward; a single slide
    // disables both.
    _bar->btnBackward()->setIsEnabled(_index > 0);
    _bar->btnForward()->setIsEnabled(_index < static_cast<int>(_slides->size()) - 1);
    _bar->btnMaximize()->setIsSelected(display::nativeStage().window().isFullScreen());
}

void SlideShowController::next() {
    if (_isEnding)
        return;
    // The arrow keys come here whatever the button's enabled state, so the end of the list is
    // tested again. There is no wrapping round.
    if (_index + 1 < static_cast<int>(_slides->size()))
        restoreSlide(_index + 1);
    updateButtons();
}

void SlideShowController::previous() {
    if (_isEnding)
        return;
    if (_index - 1 >= 0)
        restoreSlide(_index - 1);
    updateButtons();
}

void SlideShowController::onKeyDown(display::KeyboardEvent& event) {
    if (event.key == Key::Right)
        next();
    else if (event.key == Key::Left)
        previous();
}

void SlideShowController::onFullScreenToggle() {
    auto& window = display::nativeStage().window();
    const bool wanted = _bar->btnMaximize()->isSelected();
    // When the button was set from the window's own state the two agree, and nothing is sent back
    // to the window.
    if (window.isFullScreen() != wanted)
        window.setIsFullScreen(wanted);
}

void SlideShowController::onScreenStateChange(NotificationEvent& event) {
    // The event may carry no bool; the button is then left as it is, but the alignment still runs.
    if (const bool* isFull = event.data<bool>(); isFull && _bar && _bar->btnMaximize())
        _bar->btnMaximize()->setIsSelected(*isFull);
    align();
}

// Starts the exit once; repeated calls and calls after destroy() return at once.
void SlideShowController::hide() {
    if (_isEnding || _isDestroyed)
        return;
    _isEnding = true;
    _isTweening = true;
    // Sent off while still sliding in, the bar turns back from where it stands; the slide in never completes.
    _bar->slideTo(barX(), barHiddenY(), SlideSeconds, {this, [this] {
                                                           _isTweening = false;
                                                           // Taken out first, because destroy() clears _onEnd
                                                           // and may release this object. The local callback
                                                           // survives both and runs last, when the bar and
                                                           // label are gone.
                                                           const auto onEnd = std::exchange(_onEnd, nullptr);
                                                           destroy();
                                                           onEnd();
                                                       }});
    TweenUtil::tween(_nameLabel, {{"y", -100 * uiScale()}}, SlideSeconds);
    if (const auto sidebar = ISidebar::instance.get().lock())
        sidebar->backToStage();
    // Sent as the exit begins, whereas _onEnd waits until the bar has slid out.
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SLIDE_SHOW_END);
}

// The path for an empty list: no bar, label or listeners were set up, so there is nothing to slide
// out.
void SlideShowController::endAtOnce() {
    _isEnding = true;
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SLIDE_SHOW_END);
    const auto onEnd = std::exchange(_onEnd, nullptr);
    destroy();
    onEnd();
}

void SlideShowController::destroy() {
    // hide()'s completion, endAtOnce() and onDispose() all lead here; only the first call does the
    // work.
    if (std::exchange(_isDestroyed, true))
        return;
    // Keeps the object alive to the end of this method, since letGo() may drop the last other
    // reference.
    const auto self = ref(this);
    NotificationCenter::removeEventListener(NotificationCenter::ON_SCREEN_STATE_CHANGE, this);
    NotificationCenter::removeEventListener(NotificationCenter::ON_HTML_PANEL_RESIZE, this);
    display::nativeStage().offAll(this);
    display::nativeStage().window().offAll(this);
    disposeAndClear(_textController);
    disposeAndClear(_sceneController);
    disposeAndClear(_lessonController);
    // Emptied before removal, so an align() set off by it finds no bar and returns.
    if (const auto bar = std::exchange(_bar, nullptr))
        bar->removeFromParent(true);
    if (const auto label = std::exchange(_nameLabel, nullptr))
        label->removeFromParent(true);
    // A show disposed from outside therefore ends without calling _onEnd.
    _onEnd = nullptr;
    letGo();
}

void SlideShowController::onDispose() {
    destroy();
    Object::onDispose();
}

} // namespace lm::slides
