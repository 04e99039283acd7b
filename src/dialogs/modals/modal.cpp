/*
 * Runs the life of a dialog. Constructing it joins it to the root view and calls build while it is
 * still transparent; show then puts it on the shared stack and adds backdrop and panel; close
 * takes it off and wakes the one below. The last entry of the stack is the current dialog, and the
 * key handlers act for that one alone. Each way out combines close with a callback and, for
 * confirm and cancel, with answered, in an order that differs between them.
 */
#include "dialogs/modals/modal.h"

#include "dialogs/modals/dialog_parts.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween_util.h"
#include "model/events/shell_events.h"
#include "platform/core/errors.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/sliced_image.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/popups/pop_ups.h"
#include "theme/textures.h"

namespace lm {
namespace {

using Answer = ConfirmPromise::Answer;

/// The current one last.
Global<std::vector<Weak<Modal>>> openDialogs;

} // namespace

Modal* Modal::current() {
    return openDialogs->empty() ? nullptr : openDialogs->back().get();
}

// Looks through the whole stack, because a locking dialog still locks while an alert covers it.
bool Modal::isProgramLocked() {
    return std::ranges::any_of(*openDialogs,
                               [](const Weak<Modal>& dialog) { return dialog && dialog->locksProgram(); });
}

void Modal::construct() {
    Sprite::construct();
    const auto root = shellState().root.lock();
    if (!root)
        throw Error("Modal: there is no root view yet");
    paddingHorizontal = paddingVertical = 20 * uiScale();
    // A modal pop-up of the root view, so that it slides along when a soft keyboard pushes the interface up. The kit's
    // clear overlay beneath it keeps the focus inside; the dark backdrop that `show` adds is the dialog's own look.
    _focusManager = kit::addPopUp(ref(this), true, root.get());
    nativeStage().setFocus(nullptr);
    setAlpha(0);
    // Must exist before build, which fills it.
    content = addChild(make<Sprite>());
    stelkStage().on(display::Stage::RESIZE, this, &Modal::onStageResize);
    build();
}

void Modal::show(bool closeOnEscapeKey) {
    // The backdrop doubles as the sign that the dialog was shown; a closed dialog cannot be shown
    // again.
    if (_bgr || _isClosed)
        return;
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_OPENING_MODAL);
    // Read before this dialog joins the stack, while current() is still the one to cover. With a
    // dialog already open the new one appears at once instead of fading in.
    if (auto* covered = current()) {
        covered->deactivate();
        setAlpha(1);
    } else {
        TweenUtil::fade(this, 1, 0.4);
    }
    openDialogs->emplace_back(this);
    shellState().blocksUserInteraction = true;

    _bgr = make<display::Quad>(stelkStage().stageWidth(), stelkStage().stageHeight(), 0x000000);
    _bgr->setAlpha(0.8);
    addChildAt(_bgr, 0);
    _panel = make<display::Scale9Image>(textures().modalPanelTexture);
    placePanel();

    stelkStage().dispatch(ModalEvent::MODAL_OPENED);
    // Ahead of the pages and modules beneath, so that the Escape which closes the dialog closes nothing else.
    if (closeOnEscapeKey)
        nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, &Modal::onKeyDown, {.priority = 50});
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, &Modal::onEnterKey, {.priority = 50});
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_OPENED_MODAL);
}

void Modal::close(bool release) {
    // Set before anything else, because dispose leads to onDispose, which calls close again.
    if (std::exchange(_isClosed, true))
        return;
    // Leaving the parent may drop the last other reference, and the members are still needed
    // below.
    const auto self = ref(this);
    const bool wasCurrent = current() == this;
    // A dialog that was built but never shown is not in the stack, so closing it leaves the
    // blocking flag alone and announces nothing.
    const bool wasShown = std::erase(*openDialogs, this) > 0;
    // Taken now, since after removeFromParent the dialog no longer has a stage to dispatch on.
    const Weak<display::Stage> gpuStage = stage();
    if (gpuStage) {
        gpuStage->offAll(this);
        if (wasCurrent)
            gpuStage->nativeStage().setFocus(nullptr);
    }
    // The stack has lost this dialog by now, so current() is the one beneath. With A under B,
    // closing B shows A and keeps interaction blocked; closing A then frees it. Closing A first
    // leaves B as it was.
    if (wasCurrent && current())
        current()->reactivate();
    // Takes the overlay and the focus manager with it; the covered dialog's manager gets its focus back.
    removeFromParent();

    if (wasShown) {
        shellState().blocksUserInteraction = current() != nullptr;
        if (gpuStage)
            gpuStage->dispatch(ModalEvent::MODAL_CLOSED);
        NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CLOSED_MODAL);
    }
    if (release)
        dispose();
}

void Modal::onDispose() {
    // No release, as disposal is already under way. The qualified call bypasses overrides of
    // close.
    Modal::close(false);
    destroy();
    disposeAndClear(layoutCancelConfirmButtons);
    Sprite::onDispose();
}

void Modal::onConfirm() {
    const auto self = ref(this);
    close();
    // Taken out of the member before it runs, so it cannot run twice. The dialog is closed by now,
    // and a dialog opened by the callback does not stack on it.
    std::exchange(confirmCallBack, {})();
    answered(Answer::Confirmed);
}

// Unlike onConfirm, this answers before closing. A dialog opened by the callback lies above this
// one, and the close at the end then removes this one from beneath it.
void Modal::onCancel() {
    const auto self = ref(this);
    nativeStage().setFocus(nullptr);
    // The third button uses the Escape callback even when it is empty, so nothing runs then;
    // Escape falls back to the cancel callback; a plain no goes straight to the cancel callback.
    const bool prefersEscapeCallback =
        _cancellation == Answer::Cancelled || (_cancellation == Answer::Escaped && closeOnEscapeKeyCallback);
    // A callback that throws must not leave the dialog standing over the program.
    guarded(std::exchange(prefersEscapeCallback ? closeOnEscapeKeyCallback : cancelCallBack, {}));
    guarded([&] { answered(_cancellation); });
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CANCELED_MODAL);
    close();
}

void Modal::cancelAs(Answer answer) {
    _cancellation = answer;
    onCancel();
}

void Modal::closeMe() {
    const auto self = ref(this);
    close();
    std::exchange(_isClosingByEscapeKey && closeOnEscapeKeyCallback ? closeOnEscapeKeyCallback : closeHandler, {})();
}

void Modal::onEscapeKey() {
    _isClosingByEscapeKey = true;
    closeMe();
}

// A covered dialog began listening earlier, so it has had its turn before the one above closes.
void Modal::onKeyDown(display::KeyboardEvent& event) {
    // Ignoring repeats keeps a held Escape from closing a whole stack one after another.
    if (event.key != Key::Escape || event.isRepeat || current() != this)
        return;
    event.preventDefault();
    event.stopImmediatePropagation();
    onEscapeKey();
}

kit::Button* Modal::defaultButton() const {
    return _btnConfirm ? _btnConfirm.get() : _btnClose.get();
}

void Modal::onEnterKey(display::KeyboardEvent& event) {
    const bool isEnter = event.key == Key::Enter || event.key == Key::NumpadEnter;
    if (!isEnter || event.isRepeat || event.isDefaultPrevented() || current() != this)
        return;
    kit::Control* focused = _focusManager ? _focusManager->focus() : nullptr;
    auto* button = dynamic_cast<kit::Button*>(focused);
    // Some other control has the focus, such as a text field, and the event goes on to it
    // untouched.
    if (focused && !button)
        return;
    if (!button)
        button = defaultButton();
    // Without a usable button the Enter is not consumed either and travels on.
    if (!button || !button->isEnabled() || !button->visible() || !button->stage())
        return;
    // Nothing beneath may take the same Enter: the page below would send its form again.
    event.preventDefault();
    event.stopImmediatePropagation();
    button->trigger();
}

void Modal::layoutConfirmCancelButtons(const QString& labelNoConfirm, const QString& labelConfirm,
                                       const QString& labelCancel) {
    using namespace dialog;
    const bool hasCancel = !labelCancel.isEmpty();
    const Width width = hasCancel ? Width::FitsLabel : Width::Default;
    // The exchange stands first so that the flag is reset even when a cancel label decides the
    // colour; it holds for one row.
    const bool isNoYellow = std::exchange(*YELLOW_FOR_NO_BTN, false) || hasCancel;

    const auto row = layoutCancelConfirmButtons = make<HorizontalLayout>();
    const int margin = hasCancel ? toInt(30 * uiScale()) : 0;
    const auto add = [&](const Ref<LMButton>& button, int share) {
        // With three buttons at scale 1 and a width of 822, the margin is 30: cancel gets at least
        // 822 / 3 - 30 = 244, the other two at least 822 / 4 - 30 = 175.5.
        if (hasCancel)
            button->setMinWidth(_fixedWidth / share - margin);
        button->validate();
        row->addItem(button);
        return button;
    };
    if (hasCancel) {
        add(addButton(*content, Tone::Red, labelCancel, {this, [this] { cancelAs(Answer::Cancelled); }}, width), 3);
        // Takes up the free width, which pushes cancel to the left edge and the other two to the
        // right.
        row->addItem(make<Spacer>("100%"));
    }
    _btnConfirm = add(addButton(*content, Tone::Yellow, labelConfirm, {this, &Modal::onConfirm}, width), 4);
    _btnClose = add(
        addButton(*content, isNoYellow ? Tone::Yellow : Tone::Red, labelNoConfirm, {this, &Modal::onCancel}, width), 4);

    row->setSnapToPixels(true);
    row->setHorizontalAlign(Align::CENTER);
    row->setGap(10 * uiScale());
    // Long translations widen the panel instead of spilling over its edges.
    _fixedWidth = std::max(_fixedWidth, row->getContentWidth() + 60 * uiScale());
    row->setX(margin);
    row->setY(_fixedHeight - _btnClose->height() - 40 * uiScale());
    row->setWidth(_fixedWidth - 2 * margin);
    row->layout();
}

void Modal::onStageResize() {
    // The listener is set in construct, before show has made the backdrop and the panel.
    if (!_bgr)
        return;
    _bgr->setSize(nativeStage().stageWidth(), nativeStage().stageHeight());
    placePanel();
}

void Modal::placePanel() {
    // The panel is taken out before measuring, or it would count as content and grow each time:
    // 400 plus a padding of 20 gives 420, and the next call would give 440.
    content->removeChild(_panel);
    _panel->setSize(valueOr(_fixedWidth, content->width() + paddingHorizontal),
                    valueOr(_fixedHeight, content->height() + paddingVertical));
    // Back at the bottom, so that it lies behind everything build has added.
    content->addChildAt(_panel, 0);
    content->setPosition(std::floor((nativeStage().stageWidth() - _panel->width()) / 2),
                         std::floor((nativeStage().stageHeight() - _panel->height()) / 2));
}

} // namespace lm
