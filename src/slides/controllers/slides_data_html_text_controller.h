#pragma once

#include "slides/controllers/slides_data_controller_promise.h"

namespace lm {
class IHTMLPanel;
class NotificationEvent;
} // namespace lm

namespace lm::slides {

/// Carries a slide's note between the slide and the module's text panel. The slides panel owns one and drives it
/// itself, after the other controllers; the slide show owns a read-only one.
///
/// The first change of the text after a restore that showed a note comes from the restore, not from the user, and
/// marks nothing.
class SlidesDataHtmlTextController final : public SlideDataControllerBase {
public:
    SlidesDataHtmlTextController();

    /// Only kept: this controller is never registered with the panel's handler.
    void setSlidesListPanel(SlidesListPanel* panel) override;
    void setEnabled(bool enabled) override;
    /// The shown text becomes the note's; with the text panel hidden, the slide loses its note. Completes after the
    /// call, also when the panel answers at once.
    Ref<SlidesDataControllerPromise> store(const Ref<SlideData>& slide) override;
    void restore(const Ref<SlideData>& slide) override;
    /// Empties the text panel, when it has shown one, and forgets the slide; the dirty flag stays.
    void reset() override;

    /// The slide must have a note.
    void showHTMLView(const Ref<SlideData>& slide);
    void hideHTMLView();
    void toggleHTMLPanel();

    /// The panel that it showed a slide in last, else the running module's.
    Ref<IHTMLPanel> htmlPanel() const;
    void setHtmlPanel(const Ref<IHTMLPanel>& panel);
    bool isHTMLPanelOpen() const { return htmlPanel() != nullptr; }
    const Ref<SlideData>& currentSlide() const { return _currentSlide; }

    bool editableSlides = true;
    bool onDisposeHideHtmlPanel = false;

    /// Moves the text of older slides' free notes into the note, and drops the list.
    static void mergeNotes(SlideData& slide);

private:
    void onDispose() override;
    void listenToPanel(bool listen);
    void onTextChange();
    void onClearAndClose();
    void onExitEditMode();
    void onProjectWillBeSaved(NotificationEvent& event);

    Ref<IHTMLPanel> _htmlPanel;
    Ref<SlideData> _currentSlide;
    bool _isRestoring = false;
    bool _isListening = false;
};

} // namespace lm::slides
