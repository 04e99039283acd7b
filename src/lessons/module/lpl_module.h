#pragma once

#include "model/records/version_data.h"

#include <vector>

namespace lm::lessons {

class AppController;
class ILPLAsset;
class MainUI;
class TaxonomyModel;

/// What a lesson module offers the parts that work beside it: the chooser, the slides and the project states. The
/// running one is `ILPLModule::running()`.
class ILPLModule {
public:
    virtual ~ILPLModule() = default;

    /// The running module when it is a lesson module, else null.
    static ILPLModule* running();

    /// The taxonomy of the module's models; null before the module has started, and after it ended.
    virtual TaxonomyModel* taxonomyModel() const = 0;
    /// The model shown, or null.
    virtual Ref<ILPLAsset> currentLPL() const = 0;
    /// The catalogue's controller; null before the module has started, and after it ended.
    virtual Ref<AppController> appController() const = 0;
    /// The module's main view; null likewise.
    virtual Ref<MainUI> mainUI() const = 0;
    /// Starts loading a model; false when another load is still running, or the module has not started.
    virtual bool loadLPL(const Ref<ILPLAsset>& model) = 0;
    /// The module's own version first, then each model's in catalogue order.
    virtual std::vector<Ref<VersionData>> getVersionData() const = 0;
};

} // namespace lm::lessons
