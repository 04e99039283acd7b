// The capture flows of the slides panel: creating, updating, deleting and resetting slides. The pictures come from its
// `SlidePictureQueue`; the question asked before a slide with uncaptured changes is left is in slide_save_question.cpp.

#include "foundation/designpatterns/notification_center.h"
#include "slides/controllers/slides_data_controllers_handler.h"
#include "slides/controllers/slides_data_html_text_controller.h"
#include "slides/list/slides_list.h"
#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

// Creation.

Ref<CreatePromise> SlidesListPanel::createSlide(int index) {
    // While a creation runs, a further call joins it and its own `index` is ignored.
    if (_createPromise)
        return _createPromise;
    _createPromise = make<CreatePromise>();
    const Callback<> step{this, [this, index] {
                              checkStatusAndContinue()->onComplete({this,
                                                                    [this, index] {
                                                                        // Set only once the check is over, because an update
                                                                        // made during the check ends in finishingSteps(),
                                                                        // which puts this field back to -1.
                                                                        _createSlideAtIndex = index;
                                                                        creationStep();
                                                                    }},
                                                                   CREATE_NEW_SLIDE);
                          }};
    // The local reference keeps the promise for the return value, as captureIntoNewSlide() empties
    // the field when the creation completes.
    const auto creation = _createPromise;
    creation->setCommand([step] { step(); });
    creation->execute();
    return creation;
}

// Prepares the stage for the new slide and asks for its picture. With slides present, the labels
// and both controllers are reset first so that the new slide starts afresh; the very first slide
// takes over what is already there.
void SlidesListPanel::creationStep() {
    const bool hadSlides = length() > 0;
    if (hadSlides) {
        NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___REMOVE_MODEL_LABELS);
        _htmlTextController->reset();
        _controllersHandler->reset();
    }
    // A map is shared, so whoever holds the labels fills this one.
    const Value request = Value::map();
    NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___REQUEST_MODELS_LABEL_DATA, request);
    // Read straight after the dispatch, so a listener has to fill the map during the event.
    // Without an answer the value is null and the new slide gets no labels.
    _firstSlideLabelsData = request["labelData"];
    _hasFirstSlideLabels = !_firstSlideLabelsData.isNull();
    _htmlTextController->hideHTMLView();
    requestPicture({this, &SlidesListPanel::captureIntoNewSlide});
    // A new slide beside others is a change of the lesson, which must be saved.
    if (hadSlides)
        markPanelChanged();
}

// Builds the slide from the finished picture. It enters the list only after the controllers have
// stored their state in it, so listeners never meet a half-filled slide through ON_CREATED_SLIDE.
void SlidesListPanel::captureIntoNewSlide(const QImage& thumbnail) {
    if (const auto selected = selectedItem())
        selected->isDirty = false;
    const auto slide = make<SlideData>();
    slide->defaultSlideName = defaultSlideName;
    slide->setBitmapData(thumbnail);
    _controllersHandler->store(slide)->onComplete({this, [this, slide] {
                                                       _pictures->release();
                                                       if (_hasFirstSlideLabels)
                                                           slide->labelsData = _firstSlideLabelsData;
                                                       // Adding the slide also selects it. The flag covers
                                                       // just that change of selection, and the slide is
                                                       // noted as restored beforehand because the stage
                                                       // already shows its state.
                                                       _ignoreListChangeEvents = true;
                                                       _restoredSlide = slide;
                                                       if (_createSlideAtIndex >= 0)
                                                           _list->addSlideAt(slide, _createSlideAtIndex);
                                                       else
                                                           _list->addSlide(slide);
                                                       _ignoreListChangeEvents = false;
                                                       dispatch(SlidePanelEvent::ON_CREATED_SLIDE, slide);
                                                       // The field is emptied before the slots run, so a
                                                       // slot that calls createSlide() gets a new promise
                                                       // and not the finished one.
                                                       if (const auto creation = std::exchange(_createPromise, nullptr))
                                                           creation->callOnComplete(slide);
                                                       finishingSteps();
                                                       _controllersHandler->setIsDirty(false);
                                                       // Comes last, so the next picture is taken only when
                                                       // this slide is stored and the flags are settled.
                                                       _pictures->takeNext();
                                                   }});
}

// Updates.

Ref<UpdatePromise> SlidesListPanel::updateCurrentSlide() {
    // Joins whichever update is running, including one begun by updateGivenSlide(), and completes
    // with that one's slide.
    if (_updatePromise)
        return _updatePromise;
    const auto slide = selectedItem();
    _updatePromise = make<UpdatePromise>();
    const Callback<> step{this, [this, slide] {
                              // With nothing selected there is nothing to capture, but the promise
                              // and any waiting check must still be completed, or their callers
                              // would wait forever.
                              if (!slide) {
                                  completeUpdate(nullptr);
                                  finishingSteps();
                                  return;
                              }
                              _isSlideDataUpdate = true;
                              dispatch(SlidePanelEvent::WILL_UPDATE_SLIDE, selectedIndex());
                              // The text is stored first, and the picture is requested only when
                              // that has completed.
                              _htmlTextController->store(slide)->onComplete(
                                  {this, [this] {
                                       requestPicture({this, &SlidesListPanel::captureIntoSelectedSlide});
                                   }});
                          }};
    // Held locally because completeUpdate() empties the field, which can happen before this method
    // returns.
    const auto update = _updatePromise;
    update->setCommand([step] { step(); });
    update->execute();
    return update;
}

void SlidesListPanel::updateGivenSlide(const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback) {
    // Waits its turn behind a running update instead of being dropped with its callback.
    if (_updatePromise) {
        // completeUpdate() takes the entries out from the front, so they run in the order they
        // were asked for.
        _waitingUpdates.push_back({slide, callback});
        return;
    }
    startGivenUpdate(slide, callback);
}

// Must be called with no update running, since it overwrites `_updatePromise`; both callers test
// for that first.
void SlidesListPanel::startGivenUpdate(const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback) {
    _updatePromise = make<UpdatePromise>();
    const Callback<> step{
        this, [this, slide, callback] {
            _slideUpdatedCallback = callback;
            // The selected slide takes the same path as updateCurrentSlide(), text included. For
            // another slide the text controller is left out and the picture goes to
            // captureIntoGivenSlide(), which does not depend on the selection.
            if (slide == selectedItem()) {
                dispatch(SlidePanelEvent::WILL_UPDATE_SLIDE, selectedIndex());
                _isSlideDataUpdate = true;
                _htmlTextController->store(slide)->onComplete(
                    {this, [this] {
                         requestPicture({this, &SlidesListPanel::captureIntoSelectedSlide});
                     }});
                return;
            }
            _slideToUpdate = slide;
            dispatch(SlidePanelEvent::WILL_UPDATE_SLIDE, getSlideIndex(slide));
            requestPicture({this, [this, slide](const QImage& thumbnail) { captureIntoGivenSlide(slide, thumbnail); }});
        }};
    const auto update = _updatePromise;
    update->setCommand([step] { step(); });
    update->execute();
}

void SlidesListPanel::captureIntoGivenSlide(const Ref<SlideData>& slide, const QImage& thumbnail) {
    _hasDirtySlides = false;
    slide->isDirty = false;
    slide->setBitmapData(thumbnail);
    _controllersHandler->store(slide)->onComplete({this, [this, slide] {
                                                       _pictures->release();
                                                       // The slide may have been deleted while its picture
                                                       // and data were on the way. Then there is no
                                                       // thumbnail to refresh and no event to raise, and
                                                       // the update completes with null.
                                                       if (getSlideIndex(slide) >= 0) {
                                                           refreshThumbnail(slide);
                                                           dispatch(SlidePanelEvent::ON_UPDATED_SLIDE, slide);
                                                           // Cleared before completeUpdate(), which may start
                                                           // the next waiting update and set this field for
                                                           // another slide.
                                                           _slideToUpdate = nullptr;
                                                           completeUpdate(slide);
                                                           finishCheck(slide);
                                                       } else {
                                                           _slideToUpdate = nullptr;
                                                           completeUpdate(nullptr);
                                                       }
                                                       _controllersHandler->setIsDirty(false);
                                                       _pictures->takeNext();
                                                   }});
}

void SlidesListPanel::captureIntoSelectedSlide(const QImage& thumbnail) {
    _hasDirtySlides = false;
    const auto slide = selectedItem();
    // The selection can vanish between the request and the arrival of the picture. The queue must
    // be released and moved on here too, or later requests would be held up.
    if (!slide) {
        _pictures->release();
        completeUpdate(nullptr);
        finishingSteps();
        _pictures->takeNext();
        return;
    }
    slide->isDirty = false;
    slide->setBitmapData(thumbnail);
    _controllersHandler->store(slide)->onComplete({this, [this, slide] {
                                                       _pictures->release();
                                                       refreshThumbnail(slide);
                                                       dispatch(SlidePanelEvent::ON_UPDATED_SLIDE, slide);
                                                       completeUpdate(slide);
                                                       finishingSteps();
                                                       _controllersHandler->setIsDirty(false);
                                                       _pictures->takeNext();
                                                   }});
}

// Ends the running update: first the slots of its promise, then the callback given to
// updateGivenSlide(), both with the same slide or null. Each field is emptied before its call, so
// neither fires twice and a slot may ask for a new update.
void SlidesListPanel::completeUpdate(const Ref<SlideData>& slide) {
    if (const auto update = std::exchange(_updatePromise, nullptr))
        update->callOnComplete(slide);
    if (const auto callback = std::exchange(_slideUpdatedCallback, nullptr))
        callback(slide);
    // Tested again because a slot or the callback may have begun an update of its own, which then
    // goes first. One entry is started per completion: with B and C waiting behind A, the end of A
    // starts B, and C stays until B has completed.
    if (!_updatePromise && !_waitingUpdates.empty()) {
        // A copy, as pop_front() destroys the entry.
        const GivenUpdate next = _waitingUpdates.front();
        _waitingUpdates.pop_front();
        startGivenUpdate(next.slide, next.callback);
    }
}

// Common end of a creation and of an update of the selected slide. It puts the fields of the flow
// back to their resting values and only then finishes the check, whose slots may start the next
// flow.
void SlidesListPanel::finishingSteps() {
    const auto slide = selectedItem();
    setNextSelection(-1);
    _isSlideDataUpdate = false;
    _slideToUpdate = nullptr;
    // Cleared before the check finishes, since a creation waiting on it sets them anew.
    _firstSlideLabelsData = {};
    _hasFirstSlideLabels = false;
    _createSlideAtIndex = -1;
    finishCheck(slide);
}

// Deletion and reset.

void SlidesListPanel::deleteItemAt(int index) {
    _deletingItem = index;
    if (index < 0)
        index = selectedIndex();
    if (index < 0 || index >= length()) {
        _deletingItem = -1;
        return;
    }
    const bool isSelected = index == selectedIndex();
    // The next index counts in the shortened list. Of four slides, deleting the selected 1 gives
    // 1, the slide that was at 2; deleting the selected 3 gives 2; deleting the only slide gives
    // -1. A slide that is not selected also gives -1, which leaves the selection to the list.
    const int next = !isSelected ? -1 : index == length() - 1 ? index - 1 : index;
    _willRestoreSlideAfterSlideDeletion = next != -1;
    // Raised before the removal, so listeners can still find the slide at `index` in the shared
    // vector.
    dispatch(SlidePanelEvent::ON_SLIDE_DELETED, SlideDeletion{index, next});
    _list->removeSlideAt(index);
    if (next != -1)
        setSelectedIndex(next);
    _willRestoreSlideAfterSlideDeletion = false;
    // A dirty slide that survives stays dirty, and so does the panel.
    _hasDirtySlides = _slides && std::ranges::any_of(*_slides, [](const auto& slide) { return slide->isDirty; });
    dispatch(SlidePanelEvent::ON_SLIDE_PANEL_GOT_DIRTY);
    _deletingItem = -1;
}

void SlidesListPanel::deleteSlide(const Ref<SlideData>& slide) {
    const int index = getSlideIndex(slide);
    if (index >= 0)
        deleteItemAt(index);
}

// Drops the selected slide's uncaptured changes by restoring its stored state. The dirty flag is
// cleared before the first event, so listeners already see the slide as unchanged.
void SlidesListPanel::forceSelectedListItemReset(bool dispatchEvents) {
    const auto slide = selectedItem();
    if (!slide)
        return;
    slide->isDirty = false;
    if (dispatchEvents)
        dispatch(SlidePanelEvent::WILL_RESET_SLIDE, slide);
    refreshThumbnail(slide);
    restoreSelected();
    if (dispatchEvents)
        dispatch(SlidePanelEvent::ON_SLIDE_RESET, slide);
}

void SlidesListPanel::forceItemReset(const Ref<SlideData>& slide, bool dispatchEvents) {
    if (!slide)
        return;
    slide->isDirty = false;
    if (dispatchEvents)
        dispatch(SlidePanelEvent::WILL_RESET_SLIDE, slide);
    // A slide outside the list loses its dirty flag and may raise WILL_RESET_SLIDE, but nothing is
    // restored and ON_SLIDE_RESET does not follow.
    if (getSlideIndex(slide) < 0)
        return;
    refreshThumbnail(slide);
    // Restores this slide's state through the two controllers without changing the selection, so
    // it is noted here as the one restored.
    _restoredSlide = slide;
    _controllersHandler->restore(slide);
    _htmlTextController->restore(slide);
    if (dispatchEvents)
        dispatch(SlidePanelEvent::ON_SLIDE_RESET, slide);
}

} // namespace lm::slides
