/*
 * Gets a slide's lesson model shown, applies the slide's element states and labels to it, and then
 * disposes itself. The restore step either schedules the applying, waits for a load that is
 * already running, or asks for a load of its own. When a foreign load ends, the restore step runs
 * again and decides afresh; when its own load ends, the states are applied or, after an error,
 * dropped. Success and failure both finish in disposal, which removes the listeners and lets go of
 * the slide.
 */
#include "slides/controllers/states_controller.h"

#include "foundation/designpatterns/notification_center.h"
#include "lessons/catalogue/lpl_asset.h"
#include "lessons/controller/app_controller.h"
#include "lessons/hooks.h"
#include "lessons/module/lpl_module.h"
#include "model/events/lpl_event.h"
#include "shell/modules/application_module.h"
#include "slides/controllers/slides_data_3d_scene_dirty_controller.h"

namespace lm::slides {

QString StatesController::currentModelId() {
    const auto* module = lessons::ILPLModule::running();
    const auto model = module ? module->currentLPL() : nullptr;
    return model ? model->id() : QString();
}

void StatesController::restore() {
    if (!_slide)
        return;
    auto* lesson = lessons::ILPLModule::running();
    auto* module = ApplicationModule::instance();
    const QString wanted = _slide->lplModelId;
    // With nothing to load, or nothing to load it with, the states still go through the delayed
    // apply().
    if (!lesson || !module || wanted.isEmpty()) {
        after(ApplyDelay, &StatesController::apply);
        return;
    }
    // The exchange clears the flag, so the second call, made when that load ends, gets past this
    // point. If slide 1 asked for model A and this slide wants B, A's end leads to the request for
    // B; if this slide wants A too, the ids match by then and no second load is asked for.
    if (std::exchange(_afterLoadInFlight, false)) {
        awaitLoad(*module);
        return;
    }
    if (wanted == currentModelId()) {
        after(ApplyDelay, &StatesController::apply);
        return;
    }
    const auto controller = lesson->appController();
    if (!controller) {
        dispose();
        return;
    }
    // Listeners and the own-load mark are set before the request, so a load that ends within the
    // call is still recognised as this one's.
    awaitLoad(*module);
    _ownLoad = true;
    if (controller->loadByIdWithoutCameraFit(wanted))
        return;
    // Refused: a model that the module does not know is never shown; else another load runs, and this one is asked
    // for once that has ended.
    _ownLoad = false;
    // For a known model the listeners stay: the end of the other load then finds the own-load mark
    // unset and calls restore() again.
    if (!controller->modelManager().getAsset(wanted))
        dispose();
}

void StatesController::awaitLoad(EventDispatcher& module) {
    // A set module means that the listeners are already registered.
    if (_module)
        return;
    _module = &module;
    module.on(LPLEvent::LPL_LOADED, this, [this] { onLoadEnded(true); });
    module.on(LPLEvent::LPL_LOAD_ERROR, this, [this] { onLoadEnded(false); });
}

void StatesController::onLoadEnded(bool loaded) {
    // Disposal or the removal of the handlers may drop the last outside reference; this one keeps
    // the object alive to the end of the method.
    const auto self = ref(this);
    // The module is cleared before going on, because restore() may call awaitLoad() again, which
    // does nothing while a module is set.
    if (const auto module = std::exchange(_module, nullptr).lock()) {
        module->off(LPLEvent::LPL_LOADED, this);
        module->off(LPLEvent::LPL_LOAD_ERROR, this);
    }
    if (!std::exchange(_ownLoad, false))
        restore();
    else if (loaded)
        after(ApplyDelay, &StatesController::apply);
    else
        dispose();
}

void StatesController::apply() {
    const auto self = ref(this);
    // Disposal clears the member, so this reference keeps the slide for the whole method, even if
    // a listener disposes the controller midway.
    const auto slide = _slide;
    if (!slide)
        return;
    // Another model may have been loaded meanwhile: these states belong to the slide's own.
    if (!slide->lplModelId.isEmpty() && lessons::ILPLModule::running() && currentModelId() != slide->lplModelId) {
        dispose();
        return;
    }
    // SlidesDataLPLDirtyController ignores edit notifications from here to the stop event, so what
    // the hook changes in the scene does not count as a user's edit.
    NotificationCenter::dispatchEvent(this, NotificationCenter::LPLEVT___DESERIALIZE_STATE_START, slide->labelsData);
    if (lessons::lessonHooks().deserializeElementStates)
        lessons::lessonHooks().deserializeElementStates(slide->elementStates);
    NotificationCenter::dispatchEvent(this, NotificationCenter::LPLEVT___DESERIALIZE_STATE_STOP, slide->labelsData);
    NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___RESTORE_MODEL_LABELS, slide->labelsData);
    // The camera follows the states and labels, so the slide's view is the last thing set.
    SlidesData3DSceneDirtyController::applyCamera(slide->cameraSettings);
    dispose();
}

void StatesController::onDispose() {
    if (const auto module = std::exchange(_module, nullptr).lock()) {
        module->off(LPLEvent::LPL_LOADED, this);
        module->off(LPLEvent::LPL_LOAD_ERROR, this);
    }
    // Without a slide, a later apply() or restore() returns at once and isPending() is false.
    _slide = nullptr;
    Object::onDispose();
}

} // namespace lm::slides
