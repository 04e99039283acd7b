#pragma once

#include "animator/records/lesson_bounds.h"
#include "platform/kit/layout/layout_group.h"
#include "slides/panel/slide_flow_promises.h"
#include "slides/panel/slide_panel_event.h"
#include "slides/panel/slide_picture_queue.h"

#include <deque>

namespace lm {
class NotificationEvent;
class TextureManager;
class TweenPromise;
namespace display {
class Quad;
}
} // namespace lm

namespace lm::slides {

class ISlideDataController;
class ISlidesListPanelLayoutController;
class ISlidesListPanelStatesController;
class SlidesDataControllersHandler;
class SlidesDataHtmlTextController;
class SlidesList;
class SlidesListPanelLayoutController;
class SlidesListPanelStatesController;

/// The slide builder: a strip along the bottom of the screen with the lesson's slides as thumbnails. It keeps the
/// selected slide and the live scene in step, captures the scene into slides, and tracks which slide has changes that
/// were not captured, asking before the user leaves such a slide.
///
/// The slide vector is the caller's and is edited in place. Captures run one after another: each takes a picture of
/// the view at a later frame and lets the registered controllers store into the slide; every promise and every
/// callback of a flow completes exactly once, unless the panel is disposed first.
class SlidesListPanel final : public kit::LayoutGroup {
public:
    /// Every capture is scaled to this, at any `uiScale`; a stored slide may hold no larger picture.
    static constexpr double ThumbnailWidth = animator::LessonBounds::MaxPictureWidth,
                            ThumbnailHeight = animator::LessonBounds::MaxPictureHeight;
    static inline const QString CREATE_NEW_SLIDE = QStringLiteral("createNewSlide");

    /// The slide to select once it has slides, or the last when there are fewer; -1 selects none.
    explicit SlidesListPanel(int openWithSlideIndex = -1);

    // Slides and selection.

    const SharedSlides& slides() const { return _slides; }
    /// The same vector again does nothing.
    void setSlides(SharedSlides slides);
    void setSlidesWithSelected(SharedSlides slides, int selected = -1);
    Ref<SlideData> selectedItem() const;
    int selectedIndex() const;
    /// Beyond the list it is ignored; -1 clears the selection.
    void setSelectedIndex(int index);
    int length() const;
    int getSlideIndex(const Ref<SlideData>& slide) const;
    const Ref<SlidesList>& list() const { return _list; }

    // Changes.

    bool hasDirtySlides() const { return _hasDirtySlides; }
    /// True raises "onSlidePanelGotDirty"; false also clears the selected slide's flag.
    void setHasDirtySlides(bool dirty);
    void markSelectedItemAsDirty();
    /// True when a slide stands there.
    bool markItemAsDirty(int index);
    bool unmarkItemAsDirty(int index);
    bool enableDirtyHandlers() const { return _enabledDirtyHandlers; }
    void setEnableDirtyHandlers(bool enabled);

    void addSlideDataController(const Ref<ISlideDataController>& controller);
    void removeSlideDataController(const Ref<ISlideDataController>& controller);
    const Ref<SlidesDataControllersHandler>& controllersHandler() const { return _controllersHandler; }
    const Ref<SlidesDataHtmlTextController>& htmlTextController() const { return _htmlTextController; }

    void openHTMLTextPanel();

    // Reordering.

    bool enableSlidesOrderingModus() const { return _enableSlidesOrderingModus; }
    void setEnableSlidesOrderingModus(bool on);
    const QString& editMode() const { return _editMode; }
    void setEditMode(const QString& mode);
    /// Renames as the item's prompt does: raises "onSlideNameChanged" and makes the panel dirty.
    void renameSlide(const Ref<SlideData>& slide, const QString& name);

    // Place on the stage.

    Ref<TweenPromise> show(bool tween = true);
    Ref<TweenPromise> hide(bool tween = true);
    Ref<TweenPromise> expand(bool tween = true);
    Ref<TweenPromise> collapse(bool tween = true);
    Ref<TweenPromise> toggle(bool tween = true);
    bool isHidden() const;
    bool isCollapsed() const;
    bool isExpanded() const { return !isCollapsed(); }
    const Ref<ISlidesListPanelLayoutController>& layoutController() const { return _layoutController; }
    void setLayoutController(Ref<ISlidesListPanelLayoutController> controller);
    Ref<SlidesListPanelLayoutController> defaultLayoutController() const;
    const Ref<ISlidesListPanelStatesController>& statesController() const { return _statesController; }
    void setStatesController(Ref<ISlidesListPanelStatesController> controller) {
        _statesController = std::move(controller);
    }
    Ref<SlidesListPanelStatesController> defaultStatesController() const;
    void setWidth(double width) override;
    void setHeight(double height) override;
    const Ref<display::Quad>& shadowDivisor() const { return _divider; }

    Rgb backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(Rgb color);
    bool backgroundVisible() const { return _backgroundVisible; }
    void setBackgroundVisible(bool visible);
    bool showDivisor() const { return _showDivisor; }
    void setShowDivisor(bool show);
    bool resizeToStageWidth() const { return _resizeToStageWidth; }
    void setResizeToStageWidth(bool follow);
    bool autoAlignToBottom = false;
    QString defaultSlideName = QStringLiteral("Slide");
    QString termAskForSavingBeforeSwitch;
    QString termDoNotAskAgain;

    void setSelectedItemWillChangeCallback(Callback<int, int> callback);
    void setSlideWillBeSelectedCallback(Callback<int> callback);
    void setIgnoreListChangeEvents(bool ignore) { _ignoreListChangeEvents = ignore; }
    int deletingItem() const { return _deletingItem; }
    int draggingSlide() const { return _draggingSlide; }

    // Capture flows.

    Ref<CheckStatePromise> checkStatusAndContinue();
    /// At the index, or at the end for -1.
    Ref<CreatePromise> createSlide(int index = -1);
    Ref<UpdatePromise> updateCurrentSlide();
    /// With the slide dirty, asks first; the callback then gets the slide, or null when the changes were discarded.
    void askForSavingItem(const Ref<SlideData>& slide, Callback<Ref<SlideData>> callback);
    void askForSavingBeforeSwitch();
    /// The selected slide for a negative index. Neither asks.
    void deleteItemAt(int index);
    void deleteSlide(const Ref<SlideData>& slide);
    void forceSelectedListItemReset(bool dispatch);
    void forceItemReset(const Ref<SlideData>& slide, bool dispatch);
    bool isUpdatingSlide() const { return _isSlideDataUpdate || _slideToUpdate != nullptr; }
    int creatingSlideIndex() const { return _createSlideAtIndex; }

    bool takeScreenShotFrom2D() const { return _pictures->source() == PictureSource::Layer2D; }
    void setTakeScreenShotFrom2D(bool take) { _pictures->choose(PictureSource::Layer2D, take); }
    bool takeScreenShotFrom3D() const { return _pictures->source() == PictureSource::View3D; }
    void setTakeScreenShotFrom3D(bool take) { _pictures->choose(PictureSource::View3D, take); }
    bool takeScreenShotFrom2DAnd3D() const { return _pictures->source() == PictureSource::Both; }
    void setTakeScreenShotFrom2DAnd3D(bool take) { _pictures->choose(PictureSource::Both, take); }
    /// The picture scaled to cover 258 × 160, centred and cropped.
    static QImage thumbnail(const QImage& picture) { return SlidePictureQueue::thumbnail(picture); }

    /// Whether the save question will not be shown again, and what is then done.
    bool doNotAskAgain() const { return _doNotAskAgain; }
    bool ignoreChanges() const { return _ignoreChanges; }

protected:
    void construct() override;
    void initialize() override;
    void draw() override;
    void onDispose() override;

private:
    using PictureSource = SlidePictureQueue::Source;
    enum class Variant { Check, Switch, Item };
    struct GivenUpdate {
        Ref<SlideData> slide;
        Callback<Ref<SlideData>> callback;
    };

    void restoreSelected();
    void onListChange();
    void onItemWillBeSelected(Event& event);
    void onStartDragging(const SlideDrag& drag);
    void onDraggingFinished(const SlideDrag& drag);
    void markPanelChanged();
    void refreshThumbnail(const Ref<SlideData>& slide);
    void setNextSelection(int index);
    void listenToNotifications(bool listen);
    void onProjectWillBeSaved(NotificationEvent& event);
    void onStageResize();

    void ask(Variant variant, const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback);
    void savePath(bool doNotAskAgain, const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback);
    void discardPath(bool doNotAskAgain, const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback);
    void rememberAnswer(bool doNotAskAgain, bool discards);
    bool checkWaitsForCreation() const;
    void finishCheck(const Ref<SlideData>& slide);
    void creationStep();
    void updateGivenSlide(const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback);
    void startGivenUpdate(const Ref<SlideData>& slide, const Callback<Ref<SlideData>>& callback);
    /// Asks the queue for a picture; the capture that it runs releases the queue once the slide is stored.
    void requestPicture(Callback<QImage> run) { _pictures->request(std::move(run)); }
    void captureIntoGivenSlide(const Ref<SlideData>& slide, const QImage& thumbnail);
    void captureIntoSelectedSlide(const QImage& thumbnail);
    void captureIntoNewSlide(const QImage& thumbnail);
    void completeUpdate(const Ref<SlideData>& slide);
    void finishingSteps();

    // Parts.
    Ref<SlidesDataControllersHandler> _controllersHandler;
    Ref<SlidesDataHtmlTextController> _htmlTextController;
    Ref<TextureManager> _textureManager;
    Ref<display::Quad> _shadow;
    Ref<display::Quad> _background;
    Ref<SlidesList> _list;
    Ref<display::Quad> _divider;
    Ref<SlidePictureQueue> _pictures;
    Ref<ISlidesListPanelLayoutController> _layoutController;
    Ref<ISlidesListPanelStatesController> _statesController;

    // Configuration.
    Rgb _backgroundColor = 0xFFFFFF;
    bool _backgroundVisible = true;
    bool _showDivisor = false;
    bool _resizeToStageWidth = false;

    // State.
    SharedSlides _slides;
    Ref<SlideData> _restoredSlide;
    bool _hasDirtySlides = false;
    bool _enabledDirtyHandlers = true;
    int _nextSelection = -1;
    bool _ignoreListChangeEvents = false;
    bool _willRestoreSlideAfterSlideDeletion = false;
    int _openWithSlideIndex;
    bool _enableSlidesOrderingModus = false;
    QString _editMode;
    int _draggingSlide = -1;
    int _deletingItem = -1;
    bool _isListening = false;

    // The flows.
    Ref<CheckStatePromise> _checkStatePromise;
    Ref<UpdatePromise> _updatePromise;
    Ref<CreatePromise> _createPromise;
    bool _doNotAskAgain = false;
    bool _ignoreChanges = false;
    bool _isSlideDataUpdate = false;
    Ref<SlideData> _slideToUpdate;
    Callback<Ref<SlideData>> _slideUpdatedCallback;
    std::deque<GivenUpdate> _waitingUpdates;
    int _createSlideAtIndex = -1;
    Value _firstSlideLabelsData;
    bool _hasFirstSlideLabels = false;
};

} // namespace lm::slides
