/*
 * Fits a module's main content between the HTML panel, the tab bar and the bottom bar, and takes
 * the module in and out of record mode. Stage resizes, resets and panel events lead to
 * updateMainContentViewPort(), which keeps the free rectangle in _contentViewPort. Record mode
 * runs from startRecordModus() through the delayed createRecorder() to onRecorderClosed(), which
 * restores the interface and then runs an exit that was waiting.
 */
#include "controls/widgets/serializeable_sprite.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "platform/display/native_stage.h"
#include "services/kiln_zephyr_wrappers/main_window.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/application_module.h"
#include "shell/panels.h"

namespace lm {
namespace {

using Self = ApplicationModule;

void enableMenuButtons(bool enable) {
    if (LumetraTabBar* bar = LumetraTabBar::getInstance())
        bar->setEnableMenuButtons(enable);
}

} // namespace

void ApplicationModule::showUIContainers() {
    _uiContainers->show();
}

void ApplicationModule::hideUIContainers() {
    _uiContainers->hide();
}

void ApplicationModule::updateMainContentViewPort(bool notifies) {
    // On a 1000 by 700 stage with the panel's right edge at 250, the tab bar's bottom at 40, a
    // right offset of 50 and a bottom bar of 60, this spans (250, 40) to (950, 640).
    const QRectF bounds(
        QPointF(isHTMLPanelVisible() ? _htmlPanel->right() : 0, LumetraTabBar::BOTTOM()),
        QPointF(nativeStage().stageWidth() - view->rightOffset(), nativeStage().stageHeight() - _bottomBarHeight));
    // The new bounds are stored even when notifies is false, so a later call that finds the same
    // bounds stays silent.
    if (std::exchange(_contentViewPort, bounds) != bounds && notifies)
        onChangedMainContentViewPort(_contentViewPort);
}

void ApplicationModule::setView3DBounds(const QRectF&) {
    updateMainContentViewPort(false);
    // The view wants distances from the stage's edges: a right edge of 950 on a stage 1000 wide
    // becomes 50.
    view->setBoundOffsets(_contentViewPort.left(), _contentViewPort.top(),
                          nativeStage().stageWidth() - _contentViewPort.right(),
                          nativeStage().stageHeight() - _contentViewPort.bottom());
}

QRectF ApplicationModule::defaultPrintScreenBounds() const {
    if (_htmlPanel)
        return {view->x(), view->y(), view->width(), view->height()};
    return {{}, nativeStage().stageSize()};
}

void ApplicationModule::setBottomBarHeight(double height, bool besidePanel) {
    // Exchanged in a statement of its own, so that both fields are stored before the early return
    // is decided.
    const bool besideChanged = std::exchange(_isBottomBarBesidePanel, besidePanel) != besidePanel;
    if (std::exchange(_bottomBarHeight, height) == height && !besideChanged)
        return;
    if (_htmlPanel)
        _htmlPanel->setMarginBottom(htmlPanelMarginBottom());
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_BOTTOM_BAR_RESIZE);
}

double ApplicationModule::htmlPanelMarginBottom() const {
    // A bar beside the panel takes no room below it.
    return _isBottomBarBesidePanel ? 0 : _bottomBarHeight;
}

void ApplicationModule::internal_onStageResize(double width, double height) {
    // The viewport depends on view->rightOffset(), so the view adapts first; resize() then finds
    // _contentViewPort up to date.
    view->onStageResize();
    updateMainContentViewPort();
    resize(width, height);
}

void ApplicationModule::internal_onExitBegin() {
    onExitBegin();
    if (_htmlPanel)
        _htmlPanel->hideImmediately();
}

void ApplicationModule::pre_reset() {
    if (isHTMLPanelVisible())
        _htmlPanel->hide();
    updateMainContentViewPort();
    restart();
}

// Creates the panel on first use and returns null when the shell offers no factory for it. The
// argument matters only for a panel that exists already.
Ref<IHTMLPanel> ApplicationModule::showHTMLPanel(bool expandIfNecessary) {
    if (_htmlPanel) {
        // A panel that is still hiding does not count as hidden yet, but has to be brought back as
        // well.
        if (_htmlPanel->isHidden() || _htmlPanel->isHiding())
            _htmlPanel->show(expandIfNecessary);
    } else if (shellHooks().createHtmlPanel) {
        _htmlPanel = shellHooks().createHtmlPanel();
        // The view gives way to at most three quarters of the stage: at a width of 1000, a panel
        // edge of 900 moves the view's left side to 750.
        _htmlPanel->on(IHTMLPanel::RESIZE, this,
                       [this] { followHtmlPanel(std::min(_htmlPanel->right(), 0.75 * nativeStage().stageWidth())); });
        // Only a hidden panel gives the view its full width back; otherwise nullopt keeps the
        // offset that was set during the resize.
        _htmlPanel->on(IHTMLPanel::COMPLETE, this,
                       [this] { followHtmlPanel(_htmlPanel->isHidden() ? std::optional(0.0) : std::nullopt); });
        _htmlPanel->setMarginBottom(htmlPanelMarginBottom());
        _uiContainers->setLeftContainer(_htmlPanel);
        if (!htmlPanelOnTop())
            _htmlPanel->toBottom();
    }
    return _htmlPanel;
}

void ApplicationModule::followHtmlPanel(std::optional<double> viewLeft) {
    if (viewLeft && autoResizeView())
        view->setLeftOffset(*viewLeft);
    updateMainContentViewPort();
}

void ApplicationModule::hideHTMLPanel() {
    if (_htmlPanel)
        _htmlPanel->hide();
}

bool ApplicationModule::isHTMLPanelOpen() const {
    return isHTMLPanelVisible() && !_htmlPanel->isCollapsed();
}

bool ApplicationModule::isHTMLPanelVisible() const {
    return _htmlPanel && !_htmlPanel->isHidden();
}

void ApplicationModule::destroyHtmlPanel() {
    if (!_htmlPanel)
        return;
    // The listeners dereference _htmlPanel, so they must be gone before it is cleared.
    _htmlPanel->offAll(this);
    if (_uiContainers->leftContainer() == _htmlPanel)
        _uiContainers->setLeftContainer(nullptr);
    disposeAndClear(_htmlPanel);
}

void ApplicationModule::startRecordModus() {
    // The flag turns repeated calls into no-ops until onRecorderClosed() clears it. Without a
    // recorder factory it is never set.
    if (!shellHooks().createRecorder || std::exchange(_isInRecordModus, true))
        return;
    if (ISidebar::instance)
        ISidebar::instance->removeFromStage();
    enableMenuButtons(false);
    hideUIContainers();
    after(500ms, &Self::createRecorder);
}

void ApplicationModule::createRecorder() {
    using Recorder = ISceneRecorder;
    recorderWillOpen();
    _titleBeforeRecorder = MainWindow::title();
    _recorder = shellHooks().createRecorder(*view, *serializeableSprite, *this);
    _recorder->on(Recorder::READY, this, [this] { _recorder->setCallbackOpened({this, &Self::recorderOpened}); });
    _recorder->on(Recorder::RECORDING, this, [this] {
        _isRecording = true;
        onRecordingStart();
    });
    _recorder->on(Recorder::RECORD_PAUSED, this, &Self::onRecordingPause);
    _recorder->on(Recorder::RECORD_RESUMED, this, &Self::onRecordingResumed);
    // The recorder stays open after stopping; only CLOSED disposes of it and ends record mode.
    _recorder->on(Recorder::STOPPED, this, [this] {
        _isRecording = false;
        onRecordingStop();
        enableMenuButtons(true);
    });
    // The user stays, so the exit that requestExit() stored must not run at a later close.
    _recorder->on(Recorder::CLOSE_CANCELED, this, [this] { _exitCallback = nullptr; });
    _recorder->on(Recorder::CLOSED, this, &Self::onRecorderClosed);
    _uiContainers->addChild(_recorder);
}

void ApplicationModule::onRecorderClosed() {
    _isRecording = _isInRecordModus = false;
    disposeAndClear(_recorder);
    enableMenuButtons(true);
    if (const QString title = std::exchange(_titleBeforeRecorder, {}); !title.isEmpty())
        Lumetra::setWindowTitle(title);
    recorderClosed();
    showUIContainers();
    if (ISidebar::instance)
        ISidebar::instance->backToStage();
    // Last, because it may be the end of this module.
    std::exchange(_exitCallback, {})();
}

// Without a recorder the exit happens at once. Otherwise it waits until onRecorderClosed() runs it
// or a cancelled close drops it.
void ApplicationModule::requestExit(Callback<> exitCallback) {
    if (!_recorder)
        return exitCallback();
    _exitCallback = std::move(exitCallback);
    // The extra reference keeps the recorder alive during the call, since its CLOSED handler
    // clears _recorder.
    ref(_recorder.get())->onCloseRequest();
}

void ApplicationModule::saveRecording() {
    if (_recorder)
        _recorder->save();
}

bool ApplicationModule::hasUnsavedRecording() const {
    return _recorder && _recorder->hasRecording();
}

void ApplicationModule::pre_tick() {
    // The local copy serves the same end: a tick may lead to onRecorderClosed().
    if (const auto recorder = _recorder)
        recorder->tick();
}

} // namespace lm
