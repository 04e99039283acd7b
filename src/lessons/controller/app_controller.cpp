/*
 * Wraps the load controller with what a lesson module needs around a load: the busy indicator, the
 * catalogue of models and the labels kept for each model. A load stores the labels of the model
 * shown, hands the new one to the loader, and learns the outcome from the loader's events, which
 * set _current and take the indicator away. Labels travel through each model's extras, where the
 * loader picks them up when the model is next shown. keep() and putBack() bracket an attempt to
 * open a lesson, so that a failed one can be undone.
 */
#include "lessons/controller/app_controller.h"

#include "dialogs/feedback/busy_indicator.h"
#include "model/events/lpl_event.h"
#include "services/io/resource_queue.h"
#include "services/lang/term.h"
#include "shell/modules/application_module.h"

namespace lm::lessons {

QString LPLTerms::LPL_PROJECT_LOADING() {
    return term("LOADING_PROJECT");
}

QString LPLTerms::LPL_PROJECT_LOAD_ERROR() {
    return term("COULD_NOT_LOAD_PROJECT");
}

QString LPLTerms::LPL_NOT_AVAILABLE() {
    return term("lpl::MODEL_NOT_AVAILABLE");
}

AppController::AppController(Ref<View3DLayer> viewLayer, Ref<display::Container> uiContainer,
                             Ref<IPlayerRecorderController> playerBar)
    : _loader(make<LPLController>(std::move(viewLayer), std::move(uiContainer))) {
    _loader->attachPlayerUI(std::move(playerBar));
    _loader->on(LPLEvent::LPL_LOADING, this, &AppController::onLoading);
    _loader->on(LPLEvent::LPL_LOADED, this, &AppController::onLoaded);
    _loader->on(LPLEvent::LPL_LOAD_ERROR, this, &AppController::onLoadError);
}

QString AppController::parseAppData(const codec::XmlElement& appData) {
    const auto* module = ApplicationModule::instance();
    return _catalogue.parseAppData(appData, module ? module->version() : QString());
}

void AppController::updateAssets(const std::vector<Ref<VersionData>>& versions, Callback<> onComplete,
                                 Callback<QString> onError) {
    std::vector<Ref<VersionData>> swapped;
    for (const auto& entry : versions) {
        // Entries that are null, unknown to the catalogue or of the same major are passed over. A
        // saved major of 2 against 3 in the catalogue is fetched; 3 against 3 is not, whatever the
        // minors.
        const auto model = entry ? modelManager().getAsset(entry->id) : nullptr;
        if (model && entry->major != model->majorVersion())
            swapped.push_back(entry);
    }
    if (swapped.empty())
        return onComplete();

    auto queue = make<ResourceQueue>();
    // The other fetches go on after a failure, so that onError hears of each one.
    queue->setCancelOnAnyError(false);
    std::vector<Ref<Resource>> resources;
    for (const auto& entry : swapped) {
        Ref<Resource> resource;
        try {
            resource = make<Resource>(entry->id, "none", entry->major, -1);
        } catch (const Error& error) {
            // The queue has not run yet, so leaving here fetches nothing and swaps nothing.
            problems().warn("AppController.updateAssets()", error.message());
            onError(error.message());
            return;
        }
        resources.push_back(resource);
        queue->add(resource);
    }
    queue->onResourceError({this, [onError](const QString& message, Resource* resource) {
                                problems().warn("AppController.updateAssets()",
                                                (resource ? resource->id() + ": " : QString()) + message);
                                onError(message);
                            }});
    queue->onComplete({this, [this, swapped, resources, onComplete](ResourceQueue* finished) {
                           // The queue also completes when some fetches failed or were cancelled.
                           // Swapping waits for the whole set, so the catalogue never holds a
                           // mixture of old and new versions from one call.
                           if (!finished->failed().empty() || !finished->canceled().empty())
                               return;
                           for (std::size_t i = 0; i < swapped.size(); ++i) {
                               // Both lists were filled in the same order, so one index finds an
                               // entry and its resource.
                               const auto& resource = resources[i];
                               auto asset = make<LPLAssetBase>(swapped[i]->major, resource->minor());
                               asset->setId(swapped[i]->id);
                               asset->setLplData(resource->bytes().value_or(QByteArray()));
                               // Looked up before addAsset puts the new model under the same id;
                               // the new one then takes over the old one's place in the taxonomy.
                               const auto earlier = modelManager().getAsset(swapped[i]->id);
                               modelManager().addAsset(asset);
                               if (earlier)
                                   asset->setTaxonomyNode(earlier->taxonomyNode());
                           }
                           onComplete();
                       }});
    queue->run();
}

bool AppController::load(const Ref<ILPLAsset>& asset) {
    if (!asset) {
        unload();
        return true;
    }
    BusyIndicator::setTitle(term("LOADING_$", asset->name()));
    // Must come before loadLPL: a model that is still decoded is reported as loaded inside that
    // call, and an indicator shown afterwards would stay up.
    BusyIndicator::show();
    // Has to happen while the loader still shows the model that the labels belong to.
    storeCurrentLabels();
    if (auto* module = ApplicationModule::instance())
        module->resetCamera();
    return _loader->loadLPL(asset);
}

bool AppController::loadById(const QString& id) {
    const auto asset = modelManager().getAsset(id);
    if (!asset) {
        problems().warn("AppController.loadById()", "No model has the id \"" + id + '"');
        return false;
    }
    return load(asset);
}

bool AppController::loadByIdWithoutCameraFit(const QString& id) {
    // Set before the load, which may finish within the call. The loader turns it back on when a
    // load ends, so it holds for one load.
    _loader->fitCamera = false;
    const bool started = loadById(id);
    // A refused load has no decoding to end, so the next one would lose its camera fit.
    if (!started)
        _loader->fitCamera = true;
    return started;
}

void AppController::unload() {
    // Needs _current, so it comes before that is cleared.
    storeCurrentLabels();
    _loader->unloadLPL();
    _current = nullptr;
}

void AppController::reset() {
    for (const auto& asset : modelManager().list())
        asset->extras().remove("labels");
    _loader->resetLPLs();
    _current = nullptr;
}

void AppController::storeCurrentLabels() {
    // After an unload or a reset nothing is current here although the loader may still hold a
    // model; its labels are then not stored.
    if (!_current || _loader->currentModel() != _current)
        return;
    const Value dump = _loader->dumpLabelsData();
    // An older dump has to go when there is nothing to keep, or it would return with the next
    // load.
    if (dump.isNull())
        _current->extras().remove("labels");
    else
        _current->extras().set("labels", dump);
}

Value AppController::dumpLabelsData() {
    // Labels changed since the last switch exist only in the animation until this call.
    storeCurrentLabels();
    Value dumps = Value::map({});
    for (const auto& asset : modelManager().list())
        if (const Value dump = asset->extras().get("labels"); !dump.isNull())
            dumps.set(asset->id(), dump);
    return dumps;
}

void AppController::restoreLabelsData(const Value& dumps) {
    if (dumps.isNull())
        return;
    // Writes to the extras alone. The animation on show does not change; the loader applies the
    // dump when the model is loaded again.
    for (const auto& asset : modelManager().list())
        if (dumps.contains(asset->id()))
            asset->extras().set("labels", dumps[asset->id()]);
}

AppController::Kept AppController::keep() {
    Kept kept{.shown = _current, .models = _catalogue.models().assets(), .labels = {}};
    for (const auto& asset : _catalogue.models().list()) {
        const auto& extras = asset->extras();
        // An empty optional marks a model that had no entry, so that putBack removes one added
        // since instead of writing a null.
        kept.labels.emplace_back(asset, extras.contains("labels") ? std::optional(extras.get("labels")) : std::nullopt);
    }
    return kept;
}

void AppController::putBack(const Kept& kept) {
    // Only ids whose model was exchanged are added again. Models added under new ids since then
    // stay.
    for (const auto& [id, asset] : kept.models.asKeyValueRange())
        if (modelManager().getAsset(id) != asset)
            modelManager().addAsset(asset);
    for (const auto& [asset, labels] : kept.labels)
        labels ? asset->extras().set("labels", *labels) : asset->extras().remove("labels");
    // resume() comes last in the condition because it changes the loader's status; it refuses
    // while a load runs or when the model is no longer decoded.
    if (kept.shown && _loader->currentModel() == kept.shown && _loader->resume())
        _current = kept.shown;
}

void AppController::onLoading(double progress) {
    BusyIndicator::setProgress(progress);
}

void AppController::onLoaded(const Ref<Object>& model) {
    _current = as<ILPLAsset>(model);
    // A locked indicator is left up, with its title, for whoever locked it.
    if (!BusyIndicator::isLocked()) {
        BusyIndicator::hide();
        BusyIndicator::setTitle("");
    }
}

void AppController::onLoadError(const QString& message) {
    problems().warn("AppController", "The model did not load: " + message);
    BusyIndicator::hide();
    BusyIndicator::setTitle("");
}

void AppController::destroy() {
    if (!_loader)
        return;
    // A load cut short ends with no word: the overlay put up for it must not stay to take every touch.
    if (_loader->isLoading())
        BusyIndicator::hide();
    // From here on, nothing that the loader still reports reaches this controller.
    _loader->offAll(this);
    _catalogue.taxonomy().destroy();
    TaxonomyLocale::dispose();
    // The loader goes before the catalogue, because releasing its decoded models still writes to
    // the assets.
    _loader->destroy();
    _loader->dispose();
    _catalogue.destroy();
    _current = nullptr;
}

void AppController::onDispose() {
    destroy();
    Object::onDispose();
}

} // namespace lm::lessons
