/*
 * Runs one shared overlay through static calls on a common state. Opening reuses or replaces the
 * overlay, hiding starts a fade that ends in its disposal, and locks make hide requests fall away.
 * Disposal clears the shared pointer, which lets the next opening build a new one.
 */
#include "dialogs/feedback/busy_indicator.h"

#include "dialogs/feedback/waiting_indicator.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/display/shape.h"
#include "platform/display/sliced_image.h"
#include "platform/display/text/text_field.h"
#include "platform/kit/base/focus_manager.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm {
namespace {

constexpr QSizeF SmallSize{850, 160};
// The bar's two fixed ends and the stretch between them, before scaling by uiScale.
constexpr double BarCap = 26, BarTravel = 776;

// Title and locks live outside the overlay, so they can be set before one exists and outlast its
// disposal.
struct State {
    Ref<BusyIndicator> overlay;
    QString title;
    std::set<QString> locks;
};

Global<State> state;

} // namespace

void BusyIndicator::show(bool showBackground) {
    open(showBackground ? Look::Dimmed : Look::Clear);
}

Ref<BusyIndicator> BusyIndicator::showSmall() {
    open(Look::Small);
    return state->overlay;
}

void BusyIndicator::open(Look look) {
    if (!globals().theme)
        return;
    keep();
    // Small and full-stage overlays have different children, so one cannot turn into the other.
    // Disposing clears state->overlay through onDispose, and the check below then sees that a new
    // one is due.
    if (state->overlay && (state->overlay->_look == Look::Small) != (look == Look::Small))
        state->overlay->dispose();
    const bool isNew = !state->overlay;
    if (isNew)
        state->overlay = make<BusyIndicator>(look);
    stelkStage().addChild(state->overlay);
    // It takes the keyboard as it takes the touches, from all but the dialog on top; a clear one is a chooser's veil
    // over its own list, which leaves the chooser its keys, Escape among them.
    if (look != Look::Clear) {
        state->overlay->_holdsKeys = true;
        state->overlay->holdKeyboard();
    }
    if (isNew)
        NotificationCenter::dispatchEvent(state->overlay, NotificationCenter::ON_OPENED_BUSY_INDICATOR);
}

// Pushes at most one focus manager, however often the overlay is shown again.
void BusyIndicator::holdKeyboard() {
    if (!_keyboard)
        _keyboard = kit::FocusManager::push(*this, true);
}

// Cancels a running fade, so its end can no longer dispose of the overlay. The keyboard is checked
// first, while _fadeOut still tells that hide had released it.
void BusyIndicator::keep() {
    if (const auto& overlay = state->overlay) {
        // A fade-out called off takes the keys back with it.
        if (overlay->_fadeOut && overlay->_holdsKeys)
            overlay->holdKeyboard();
        disposeAndClear(overlay->_fadeOut);
        overlay->setAlpha(1);
    }
}

void BusyIndicator::hide() {
    if (isLocked())
        return;
    state->title.clear();
    // A second call during the fade does nothing, so it neither restarts the fade nor delays its
    // end.
    if (const auto& overlay = state->overlay; overlay && !overlay->_fadeOut) {
        overlay->_fadeOut = TweenUtil::fade(overlay, 0, 0.4, {overlay, &Object::dispose});
        // The work is over: a key pressed now is meant for what comes out from under the overlay.
        disposeAndClear(overlay->_keyboard);
    }
}

bool BusyIndicator::isOpen() {
    return state->overlay != nullptr;
}

void BusyIndicator::setProgress(double fraction) {
    const auto& overlay = state->overlay;
    if (!overlay)
        return;
    const bool isKnown = std::isfinite(fraction);
    overlay->_dots->setVisible(!isKnown);
    overlay->_progress->setVisible(isKnown);
    // The ends are always counted: 0 gives 52, a half 440 and 1 gives 828, each times uiScale.
    if (isKnown)
        overlay->_bar->setWidth((2 * BarCap + BarTravel * std::clamp(fraction, 0.0, 1.0)) * uiScale());
}

void BusyIndicator::setTitle(const QString& title) {
    // Stored even when an overlay is open; the constructor reads it from here.
    state->title = title;
    if (state->overlay)
        state->overlay->_title->setText(title);
}

void BusyIndicator::lock(const QString& key) {
    keep();
    // The locks form a set, so locking twice with one key still takes just one unlock.
    state->locks.insert(key);
}

void BusyIndicator::unlock(const QString& key) {
    state->locks.erase(key);
}

void BusyIndicator::unlockAndHide(const QString& key) {
    // Must come before hide, which would otherwise be refused by this very lock. Another key still
    // held keeps the overlay open.
    unlock(key);
    hide();
}

bool BusyIndicator::hasLock(const QString& key) {
    return state->locks.contains(key);
}

bool BusyIndicator::isLocked() {
    return !state->locks.empty();
}

BusyIndicator::BusyIndicator(Look look) : _look(look) {
    const double u = uiScale();
    if (look == Look::Small) {
        addChild(make<display::Shape>())->fillRoundedRect({{}, SmallSize * u}, 20 * u, 0x000000, 0.7);
    } else {
        // Only the full-stage looks get a backdrop, and layOut tells them from the small one by
        // it. Its size of 1 by 1 is replaced there.
        _backdrop = addChild(make<display::Quad>(1, 1, 0x000000));
        _backdrop->setAlpha(look == Look::Dimmed ? 0.7 : 0);
    }

    _progress = addChild(make<Sprite>());
    _progress->addChild(make<display::Image>(Textures::named("preloader-bgr")));
    _bar = _progress->addChild(make<display::Scale3Image>(
        display::Scale3Textures{Textures::named("preloader-bar"), BarCap * u, BarTravel * u}));
    _progress->setVisible(false);

    _dots = addChild(make<WaitingIndicator>());
    _dots->show();
    _title =
        addChild(make<display::TextField>(_bar->width(), 42 * u, state->title,
                                          LumetrasFonts::format(32 * u, 0xFFFFFF, false, display::TextAlign::Center)));
    _title->setVerticalAlign(display::VerticalAlign::Top);
    _title->setWordWrap(false);

    layOut();
    stelkStage().on(display::Stage::RESIZE, this, &BusyIndicator::layOut);
    NotificationCenter::addEventListener(NotificationCenter::ON_SCREENSHOT_START, this, [this] {
        // Remembered so that the end of the screenshot does not reveal an overlay that was hidden
        // before.
        _wasVisible = visible();
        setVisible(false);
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_SCREENSHOT_END, this,
                                         [this] { setVisible(_wasVisible); });
    // A question that opens as the overlay fades out would lie beneath it, and the overlay would take its presses.
    NotificationCenter::addEventListener(NotificationCenter::ON_OPENING_MODAL, this, [this] {
        if (_fadeOut)
            dispose();
    });
}

void BusyIndicator::layOut() {
    const QSizeF area = _backdrop ? stelkStage().nativeStage().stageSize() : SmallSize * uiScale();
    const double drop = _backdrop ? 0 : 30 * uiScale();
    if (_backdrop)
        _backdrop->setSize(area.width(), area.height());
    for (DisplayObject* item : std::initializer_list<DisplayObject*>{_progress.get(), _dots.get()})
        item->setPosition(std::floor((area.width() - item->width()) / 2),
                          std::floor((area.height() - item->height()) / 2) + drop);
    // The title sits directly on top of the progress bar, so the bar has to be placed first.
    _title->setPosition(roundHalfUp(_progress->x()), roundHalfUp(_progress->y() - _title->height()));
}

void BusyIndicator::onDispose() {
    // Lets go of the shared pointer only if it means this overlay.
    if (state->overlay.get() == this)
        state->overlay = nullptr;
    disposeAndClear(_keyboard);
    Sprite::onDispose();
    // Sent last, when the pointer and the keyboard are already released, so a listener can open a
    // new overlay.
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CLOSED_BUSY_INDICATOR);
}

} // namespace lm
