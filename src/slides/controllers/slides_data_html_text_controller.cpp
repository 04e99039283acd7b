/*
 * Ties a slide's annotation to the HTML panel. `store` asks the page for its text and completes
 * once the answer is in the slide; `restore` goes the other way, through `showHTMLView`, which
 * also moves the listeners to the panel it shows. `_currentSlide` is the slide whose text the
 * panel holds, `_isRestoring` tells the change caused by a restore from the user's own, and
 * `_isListening` says whether the panel's listeners are in place.
 */
#include "slides/controllers/slides_data_html_text_controller.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/string_util.h"
#include "model/events/web_events.h"
#include "platform/display/display_object.h"
#include "shell/modules/application_module.h"
#include "shell/panels.h"
#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

// These two listeners don't depend on `setEnabled`, which switches only those on the panel.
SlidesDataHtmlTextController::SlidesDataHtmlTextController() {
    NotificationCenter::addEventListener(NotificationCenter::ON_HTML_EDITOR_EXIT_EDIT_MODE, this,
                                         &SlidesDataHtmlTextController::onExitEditMode);
    NotificationCenter::addEventListener(NotificationCenter::PROJECT_WILL_BE_SAVED, this,
                                         &SlidesDataHtmlTextController::onProjectWillBeSaved);
}

void SlidesDataHtmlTextController::onProjectWillBeSaved(NotificationEvent& event) {
    // The page tells of a change only once it has sent the whole document, which for a large one may come after the
    // save: the save takes the text that the page holds now, and waits for it, as long as the editor lets a request
    // wait at most.
    const auto panel = _htmlPanel;
    // Captured here, because `_currentSlide` may be another slide by the time the page answers.
    const auto slide = _currentSlide;
    if (!editableSlides || !panel || !slide || !_isListening || panel->isHidden() || panel->isHiding())
        return;
    // The hold travels inside the callback, which is what keeps the save waiting for the answer.
    panel->getEditorsContent({this, [slide, hold = event.hold()](const QString& content) {
                                  if (!slide->annotation)
                                      slide->annotation = make<Annotation>();
                                  slide->annotation->text = content;
                              }});
}

// Only keeps the panel: it neither leaves the former one nor registers with the new one.
void SlidesDataHtmlTextController::setSlidesListPanel(SlidesListPanel* panel) {
    _panel = panel;
}

void SlidesDataHtmlTextController::setEnabled(bool enabled) {
    if (std::exchange(_enabled, enabled) == enabled)
        return;
    listenToPanel(enabled);
}

// The panel given to `setHtmlPanel` comes first; until there is one, the module's panel serves,
// and the result can be null.
Ref<IHTMLPanel> SlidesDataHtmlTextController::htmlPanel() const {
    if (_htmlPanel)
        return _htmlPanel;
    const auto* module = ApplicationModule::instance();
    return module ? module->htmlPanel() : nullptr;
}

void SlidesDataHtmlTextController::setHtmlPanel(const Ref<IHTMLPanel>& panel) {
    // The same panel is accepted again when its listeners are gone, as they are once it has left
    // the stage.
    if (_htmlPanel == panel && _isListening)
        return;
    // Must run while `_htmlPanel` still names the former panel, since `listenToPanel` works on
    // what `htmlPanel` returns.
    listenToPanel(false);
    _htmlPanel = panel;
    listenToPanel(true);
}

void SlidesDataHtmlTextController::listenToPanel(bool listen) {
    const auto panel = htmlPanel();
    if (!panel)
        return;
    // Old listeners go in either case, so that switching on twice doesn't make each event arrive
    // twice.
    panel->offAll(this);
    _isListening = listen;
    if (!listen)
        return;
    panel->on(HTMLEditorEvent::ON_CHANGE, this, &SlidesDataHtmlTextController::onTextChange);
    panel->on(HTMLEditorEvent::ON_CLEAR_AND_CLOSE, this, &SlidesDataHtmlTextController::onClearAndClose);
    // Off the stage the panel loses its listeners, and the cleared flag lets `setHtmlPanel` attach
    // them again and keeps a save from asking this panel for text.
    panel->on(display::DisplayObject::REMOVED_FROM_STAGE, this, [this] {
        if (const auto shown = htmlPanel())
            shown->offAll(this);
        _isListening = false;
    });
}

Ref<SlidesDataControllerPromise> SlidesDataHtmlTextController::store(const Ref<SlideData>& slide) {
    const auto panel = htmlPanel();
    // A hidden or absent panel means that the slide has no text, so an annotation left from an
    // earlier store is removed. This also happens in a delayed command, after the caller has
    // attached its slot.
    if (!panel || panel->isHidden())
        return completeLater(
            slide, [slide] { slide->annotation = nullptr; }, 10ms);
    const auto promise = make<SlidesDataControllerPromise>(slide);
    // For the command below, which the promise itself keeps: a strong reference there would be a
    // cycle. The strong one lives only in the page request.
    const Weak<SlidesDataControllerPromise> weak = promise;
    // The callers keep no hold on the promise, so the request does until the page answers, which the editor sees to.
    // The answer may come within the call; the promise's slots are added only after it.
    panel->getEditorsContent({promise, [promise, weak](const QString& content) {
                                  // Disposal sets the promise's slide to null, so an answer that
                                  // comes after it must stop before the slide is used.
                                  if (promise->isDisposed())
                                      return;
                                  if (!promise->slide()->annotation)
                                      promise->slide()->annotation = make<Annotation>();
                                  promise->slide()->annotation->text = content;
                                  // Completion is left to the command, because slots that aren't
                                  // attached yet would miss a direct `complete`.
                                  promise->setCommand([weak] {
                                      if (const auto again = weak.lock())
                                          again->complete();
                                  });
                                  promise->execute();
                              }});
    return promise;
}

void SlidesDataHtmlTextController::restore(const Ref<SlideData>& slide) {
    _isDirty = slide && slide->isDirty;
    _currentSlide = slide;
    if (!slide)
        return;
    // Comes before the test of the annotation, since a slide that has only notes gets its
    // annotation here.
    mergeNotes(*slide);
    if (slide->annotation && !StringUtil::isEmpty(slide->annotation->text)) {
        // Set before the panel receives the text, so that the change event this causes doesn't
        // mark the slide; `onTextChange` clears it.
        _isRestoring = true;
        showHTMLView(slide);
    } else if (const auto panel = htmlPanel()) {
        panel->hide();
    }
}

void SlidesDataHtmlTextController::showHTMLView(const Ref<SlideData>& slide) {
    if (!slide)
        return;
    _currentSlide = slide;
    mergeNotes(*slide);
    if (!slide->annotation)
        slide->annotation = make<Annotation>();
    const QString text = slide->annotation->text;
    auto* module = ApplicationModule::instance();
    const auto panel = module ? module->showHTMLPanel(StringUtil::isEmpty(text)) : nullptr;
    if (!panel)
        return;
    // Attaches the listeners before the content is set, so that the change it causes reaches
    // `onTextChange`.
    setHtmlPanel(panel);
    panel->setEditable(editableSlides);
    panel->setContent(text);
    // An empty text on editable slides opens ready for typing; an existing one is shown first.
    panel->setEditMode(editableSlides && StringUtil::isEmpty(text));
}

void SlidesDataHtmlTextController::hideHTMLView() {
    if (const auto panel = htmlPanel())
        panel->hide();
}

void SlidesDataHtmlTextController::toggleHTMLPanel() {
    if (const auto panel = htmlPanel())
        panel->toggle();
}

void SlidesDataHtmlTextController::reset() {
    // Goes by `_htmlPanel` and not `htmlPanel()`, so a panel that was never handed to this
    // controller keeps its content.
    if (_htmlPanel)
        _htmlPanel->setContent({});
    // With no current slide, a later save or a clear-and-close event has nothing to write to or
    // mark.
    _currentSlide = nullptr;
}

// Folds the notes into the single annotation. Without an annotation, notes A, B and C give
// "A<br><p>B</p><br><p>C</p>", as the first note becomes the annotation; with one present, all
// three are appended to its text. The list is dropped at the end, so a second call adds nothing.
void SlidesDataHtmlTextController::mergeNotes(SlideData& slide) {
    if (!slide.notes || slide.notes->empty())
        return;
    auto& notes = *slide.notes;
    std::size_t next = 0;
    if (!slide.annotation)
        slide.annotation = notes[next++];
    for (; next < notes.size(); ++next)
        if (notes[next])
            slide.annotation->text += "<br><p>" + notes[next]->text + "</p>";
    slide.notes.reset();
}

void SlidesDataHtmlTextController::onTextChange() {
    // The first change after a restore is taken as the restore's own and only clears the flag; the
    // next one marks the slide.
    if (!_isRestoring)
        if (const auto panel = _panel.lock())
            panel->markSelectedItemAsDirty();
    _isRestoring = false;
}

void SlidesDataHtmlTextController::onClearAndClose() {
    if (_currentSlide)
        if (const auto panel = _panel.lock())
            panel->markSelectedItemAsDirty();
}

void SlidesDataHtmlTextController::onExitEditMode() {
    // While a restore is under way the panel's text isn't the user's edit, so the slide isn't
    // updated from it.
    if (_isRestoring)
        return;
    const auto panel = _panel.lock();
    if (panel && panel->selectedItem())
        panel->updateCurrentSlide();
}

void SlidesDataHtmlTextController::onDispose() {
    if (_htmlPanel) {
        if (onDisposeHideHtmlPanel)
            _htmlPanel->hide();
        // The panel may live on after this controller, so listeners bound to it have to go.
        _htmlPanel->offAll(this);
    }
    _htmlPanel = nullptr;
    _currentSlide = nullptr;
    _panel = nullptr;
    Object::onDispose();
}

} // namespace lm::slides
