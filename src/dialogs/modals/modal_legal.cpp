/*
 * Slides a view down from above the stage and later back up, keeping the view's text hidden while
 * either tween runs; the end of the first shows the text, the end of the second disposes the
 * modal.
 */
#include "dialogs/modals/modal_legal.h"

#include "foundation/tween/tween_util.h"
#include "platform/display/stage.h"

namespace lm {
namespace {

constexpr double SlideSeconds = 0.4;

} // namespace

ModalLegal::ModalLegal(Ref<display::DisplayObject> view)
    : _view(std::move(view)), _documents(dynamic_cast<ILegalView&>(*_view)) {
    once(ADDED_TO_STAGE, this, &ModalLegal::slideIn);
    _view->once(ILegalView::CLOSE_LEGALS, this, &ModalLegal::slideOut);
}

void ModalLegal::slideIn() {
    addChild(_view);
    _documents.hideText();
    setY(hiddenY());
    _slide = TweenUtil::moveTo(this, 0, 0, SlideSeconds, {this, [this] { _documents.showText(); }});
}

void ModalLegal::slideOut() {
    // Without this, closing halfway through the slide in would leave two tweens pulling y opposite
    // ways.
    disposeAndClear(_slide);
    _documents.hideText();
    _slide = TweenUtil::moveTo(this, 0, hiddenY(), SlideSeconds, {this, &ModalLegal::dispose});
}

// The view covers the stage, but may not have measured itself yet.
double ModalLegal::hiddenY() const {
    return -std::ceil(std::max(height(), stage()->stageHeight()));
}

} // namespace lm
