#pragma once

#include "lessons/catalogue/lesson_catalogue.h"
#include "lessons/controller/lpl_controller.h"
#include "model/records/version_data.h"

namespace lm::display {
class Container;
}

namespace lm::lessons {

class IPlayerRecorderController;

/// The message texts of a lesson module.
struct LPLTerms {
    static QString LPL_PROJECT_LOADING();
    static QString LPL_PROJECT_LOAD_ERROR();
    static QString LPL_NOT_AVAILABLE();
};

/// The controller of a lesson module's catalogue: it owns the models and their taxonomy and the load controller, loads
/// models by object or by id under the busy indicator, swaps model versions before a saved project opens, and keeps
/// each model's labels in that model's extras, so that they survive switching models. The lesson-module base makes
/// it in its start and destroys it with itself.
class AppController : public Object {
public:
    static inline const QString LPL_UNAVAILABLE_THUMBID = LessonCatalogue::LPL_UNAVAILABLE_THUMBID;

    /// The container receives the label editors; the player bar may be null (a module without bars).
    AppController(Ref<View3DLayer> viewLayer, Ref<display::Container> uiContainer,
                  Ref<IPlayerRecorderController> playerBar);

    LPLModel& modelManager() { return _catalogue.models(); }
    TaxonomyModel& taxonomy() { return _catalogue.taxonomy(); }
    const Ref<LPLController>& lplController() const { return _loader; }
    /// The model last reported loaded, or null.
    const Ref<ILPLAsset>& currentLPL() const { return _current; }

    void addLPLAsset(const Ref<ILPLAsset>& asset) { _catalogue.models().addAsset(asset); }
    /// Builds the catalogue for the running module's version. Answers why it has no models when the app data lacks
    /// its versions, and "" otherwise; the catalogue is usable either way.
    QString parseAppData(const codec::XmlElement& appData);
    void resetAssetsList() { _catalogue.resetAssetsList(); }
    /// Fetches the versions of a saved project whose major differs from the catalogue's. `onComplete` only when
    /// every fetch succeeded; `onError` once for each that failed, and then nothing is swapped.
    void updateAssets(const std::vector<Ref<VersionData>>& versions, Callback<> onComplete, Callback<QString> onError);

    /// Null unloads. False while another load runs.
    bool load(const Ref<ILPLAsset>& asset);
    bool loadById(const QString& id);
    /// The same, keeping the camera where it is.
    bool loadByIdWithoutCameraFit(const QString& id);
    void unload();
    /// Forgets every model's labels and returns each decoded model to its first state.
    void reset();

    /// The label dump of every model that has labels, by model id.
    Value dumpLabelsData();
    /// Null changes nothing; a model missing from the dumps keeps its labels.
    void restoreLabelsData(const Value& dumps);

    /// What opening a lesson changes here before its model has shown: the model shown, the model of each id, and the
    /// labels that each model keeps.
    struct Kept {
        Ref<ILPLAsset> shown;
        QHash<QString, Ref<ILPLAsset>> models;
        std::vector<std::pair<Ref<ILPLAsset>, std::optional<Value>>> labels;
    };
    /// Take it before the opening changes anything.
    Kept keep();
    /// Puts back what was kept, once an opening has failed. The model kept as shown is current again when the load
    /// controller still shows it, as it does after a model that did not load.
    void putBack(const Kept& kept);

    LPLController::Status status() const { return _loader->status(); }
    void frameTick() { _loader->frameTick(); }
    void destroy();

protected:
    void onDispose() override;

private:
    void onLoading(double progress);
    void onLoaded(const Ref<Object>& model);
    void onLoadError(const QString& message);
    /// Into the current model's extras, and only when the animation shown is that model's.
    void storeCurrentLabels();

    LessonCatalogue _catalogue;
    Ref<LPLController> _loader;
    Ref<ILPLAsset> _current;
};

} // namespace lm::lessons
