// The question that the slides panel asks before the user leaves a slide with changes that were not captured, the
// answer it may remember for as long as it lives, and the check that the other flows wait on. Saving hands over to the
// capture flows (slide_capture.cpp); discarding keeps the scene as it is.

#include "dialogs/modals/confirm_promise.h"
#include "dialogs/modals/modal.h"
#include "services/lang/word.h"
#include "slides/controllers/slides_data_controllers_handler.h"
#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

// True only while a check is pending and one of its completion descriptions names the creation of
// a slide. finishCheck empties the promise, so this has to be read before it.
bool SlidesListPanel::checkWaitsForCreation() const {
    return _checkStatePromise && _checkStatePromise->onCompleteDescriptions().contains(CREATE_NEW_SLIDE);
}

void SlidesListPanel::rememberAnswer(bool doNotAskAgain, bool discards) {
    _doNotAskAgain = doNotAskAgain;
    // An unticked box leaves the earlier choice in _ignoreChanges, which ask reads only while
    // _doNotAskAgain is set.
    if (doNotAskAgain)
        _ignoreChanges = discards;
}

void SlidesListPanel::ask(Variant variant, const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback) {
    // Both paths get true here because they pass it on to rememberAnswer; false would wipe the
    // remembered answer on its first use.
    if (_doNotAskAgain) {
        if (_ignoreChanges)
            discardPath(true, slide, callback);
        else
            savePath(true, slide, callback);
        return;
    }
    const bool isCheck = variant == Variant::Check;
    const auto promise = Modal::confirm2(termAskForSavingBeforeSwitch, isCheck ? QString() : Word::YES(),
                                         isCheck ? QString() : Word::NO(),
                                         variant == Variant::Switch ? Word::CANCEL() : QString(), termDoNotAskAgain);
    if (!promise)
        return;
    promise->onConfirm({this, [this, slide, callback](bool box) { savePath(box, slide, callback); }})
        .onNotConfirmed({this, [this, slide, callback](bool box) { discardPath(box, slide, callback); }});
    if (variant == Variant::Switch) {
        // The tapped slide is forgotten without being selected; the current one stays as it is.
        const Callback<> stay{this, [this] { _nextSelection = -1; }};
        // The field is written directly, since setNextSelection(-1) would select the pending slide
        // instead of forgetting it.
        promise->onCancel(stay).onEscapeKeyCancel(stay);
    } else {
        // Escape counts as discarding here, but with false for the box, so that closing the
        // question is not remembered as an answer.
        promise->onEscapeKeyCancel({this, [this, slide, callback] { discardPath(false, slide, callback); }});
    }
}

void SlidesListPanel::savePath(bool doNotAskAgain, const Ref<SlideData>& slide,
                               const Callback<Ref<SlideData>>& callback) {
    if (checkWaitsForCreation())
        dispatch(SlidePanelEvent::WILL_UPDATE_SLIDE_AND_CREATE_NEW);
    rememberAnswer(doNotAskAgain, false);
    if (slide) {
        updateGivenSlide(slide, callback);
        return;
    }
    const auto update = updateCurrentSlide();
    if (callback)
        update->onComplete(callback);
}

void SlidesListPanel::discardPath(bool doNotAskAgain, const Ref<SlideData>& slide,
                                  const Callback<Ref<SlideData>>& callback) {
    // Has to come before finishCheck, after which checkWaitsForCreation would answer false.
    if (checkWaitsForCreation())
        dispatch(SlidePanelEvent::WILL_RESET_SLIDE_AND_CREATE_NEW);
    rememberAnswer(doNotAskAgain, true);
    // Resolved before setNextSelection may move the selection, so that finishCheck below still
    // reports the slide being left.
    const auto target = slide ? slide : selectedItem();
    if (target) {
        // onItemWillBeSelected holds back a selection while the current slide is dirty, so the
        // flag goes before the pending slide is selected.
        target->isDirty = false;
        refreshThumbnail(target);
    }
    if (!slide)
        setNextSelection(-1);
    finishCheck(target);
    if (callback)
        callback(nullptr);
}

void SlidesListPanel::finishCheck(const Ref<SlideData>& slide) {
    // The member is emptied before the listeners run; one that calls checkStatusAndContinue again
    // thus starts a new check instead of getting the finished one.
    if (const auto check = std::exchange(_checkStatePromise, nullptr))
        check->callOnComplete(slide);
    if (_controllersHandler)
        _controllersHandler->reset();
}

void SlidesListPanel::askForSavingItem(const Ref<SlideData>& slide, Callback<Ref<SlideData>> callback) {
    if (slide && slide->isDirty)
        ask(Variant::Item, slide, callback);
    else if (callback)
        callback(slide);
}

void SlidesListPanel::askForSavingBeforeSwitch() {
    ask(Variant::Switch, nullptr, {});
}

Ref<CheckStatePromise> SlidesListPanel::checkStatusAndContinue() {
    // Callers that come while a check is pending share its promise, and the user is asked once for
    // all of them.
    if (_checkStatePromise)
        return _checkStatePromise;
    _checkStatePromise = make<CheckStatePromise>();
    const Callback<> step{this, [this] {
                              const auto selected = selectedItem();
                              if (selected && selected->isDirty)
                                  ask(Variant::Check, nullptr, {});
                              else
                                  finishCheck(nullptr);
                          }};
    // If the step runs within execute and finds nothing dirty, finishCheck has already emptied the
    // member; the local reference still has the promise to return.
    const auto check = _checkStatePromise;
    check->setCommand([step] { step(); });
    check->execute();
    return check;
}

} // namespace lm::slides
