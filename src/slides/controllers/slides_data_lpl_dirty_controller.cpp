/*
 * Saves and re-applies the lesson side of a slide, and marks the slide as changed when a model or
 * label notification arrives outside a state restore. Joining a panel and switching the controller
 * on or off both lead to one routine that renews the subscriptions. A restore sets the playhead,
 * the background and the camera itself, but hands the element states and labels to a
 * StatesController, because those have to wait for the slide's model. The start and stop
 * notifications which that object sends later come back here and mute the marking in between.
 */
#include "slides/controllers/slides_data_lpl_dirty_controller.h"

#include "foundation/designpatterns/notification_center.h"
#include "lessons/catalogue/lpl_asset.h"
#include "lessons/hooks.h"
#include "lessons/module/lpl_module.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "slides/controllers/slides_data_3d_scene_dirty_controller.h"
#include "slides/controllers/states_controller.h"
#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

namespace {

const std::array<Notification, 5> editNotifications{
    NotificationCenter::ON_MODIFIED_LPL_MODEL_VISUALIZATION, NotificationCenter::LBLEVT___ON_LABEL_DRAG,
    NotificationCenter::LBLEVT___ON_LABEL_CREATED, NotificationCenter::LBLEVT___ON_LABEL_REMOVED,
    NotificationCenter::LBLEVT___ON_LABEL_CHANGE};

} // namespace

// A missing module, UI or player bar each ends in null, so callers test the result before they use
// it.
Ref<lessons::IPlayerRecorderController> SlidesDataLPLDirtyController::player() {
    const auto* module = lessons::ILPLModule::running();
    const auto ui = module ? module->mainUI() : nullptr;
    return ui ? ui->player() : nullptr;
}

void SlidesDataLPLDirtyController::setSlidesListPanel(SlidesListPanel* panel) {
    if (joinPanel(panel))
        watch(panel != nullptr);
}

void SlidesDataLPLDirtyController::setEnabled(bool enabled) {
    // The exchange yields the former value, so a call that changes nothing leaves the
    // subscriptions alone. Enabling before a panel has joined subscribes to nothing yet; joining
    // the panel does it then.
    if (std::exchange(_enabled, enabled) == enabled)
        return;
    watch(_panel != nullptr);
}

void SlidesDataLPLDirtyController::watch(bool watch) {
    // Each call begins by removing what an earlier one added, so renewing the subscriptions cannot
    // register a handler twice.
    NotificationCenter::removeEventListener(NotificationCenter::LPLEVT___DESERIALIZE_STATE_START, this);
    NotificationCenter::removeEventListener(NotificationCenter::LPLEVT___DESERIALIZE_STATE_STOP, this);
    for (const auto& name : editNotifications)
        NotificationCenter::removeEventListener(name, this);
    if (!watch || !_enabled)
        return;
    NotificationCenter::addEventListener(NotificationCenter::LPLEVT___DESERIALIZE_STATE_START, this,
                                         [this] { _isChangingItem = true; });
    NotificationCenter::addEventListener(NotificationCenter::LPLEVT___DESERIALIZE_STATE_STOP, this,
                                         [this] { _isChangingItem = false; });
    for (const auto& name : editNotifications)
        NotificationCenter::addEventListener(name, this, &SlidesDataLPLDirtyController::onSceneChange);
}

void SlidesDataLPLDirtyController::onSceneChange() {
    const auto panel = _panel.lock();
    // The panel is held weakly and may be gone, and without a selected item there is no slide to
    // mark.
    if (panel && panel->selectedItem() && !_isChangingItem)
        setIsDirty(true);
}

Ref<SlidesDataControllerPromise> SlidesDataLPLDirtyController::store(const Ref<SlideData>& slide) {
    // The lambda holds its own reference to the slide, which keeps the slide alive until the
    // delayed work has run.
    return completeLater(slide, [slide] {
        const Value request = Value::map();
        // The event works as a question: a listener puts its answer into the request map, which is
        // read on the next line, so the answer has to be there when the dispatch returns.
        NotificationCenter::dispatchEvent({}, NotificationCenter::LBLEVT___REQUEST_MODELS_LABEL_DATA, request);
        slide->labelsData = request["labelData"];
        if (lessons::lessonHooks().serializeElementStates)
            slide->elementStates = lessons::lessonHooks().serializeElementStates();
        // Without a player bar the slide keeps the frame it had, and without a running module its
        // former model id.
        if (const auto bar = player())
            slide->frame = bar->playHead();
        if (lessons::ILPLModule::running())
            slide->lplModelId = StatesController::currentModelId();
    });
}

void SlidesDataLPLDirtyController::restore(const Ref<SlideData>& slide) {
    // The model that an earlier slide asked for still arrives: this slide's own follows it.
    const bool loadInFlight = _states && _states->awaitsLoad();
    // The flag above has to be read before this disposal: a disposed StatesController reports that
    // it awaits nothing, and the new one would then not know of the load still running.
    disposeAndClear(_states);
    if (!slide)
        return;
    NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___REMOVE_MODEL_LABELS);
    _isDirty = slide->isDirty;
    if (const auto bar = player(); bar && bar->totalFrames() > 0)
        bar->updatePlayhead(slide->frame, true);
    SlidesData3DSceneDirtyController::applyBackground(slide->backgroundId);
    // A slide without a model id gets no StatesController, so its element states and labels are
    // not applied by this restore.
    if (!slide->lplModelId.isEmpty()) {
        _states = make<StatesController>(slide, loadInFlight);
        _states->restore();
    }
    // The camera does not wait for the model. StatesController::apply() sets it once more after
    // the states and labels.
    SlidesData3DSceneDirtyController::applyCamera(slide->cameraSettings);
}

void SlidesDataLPLDirtyController::onDispose() {
    watch(false);
    disposeAndClear(_states);
    _panel = nullptr;
    Object::onDispose();
}

} // namespace lm::slides
