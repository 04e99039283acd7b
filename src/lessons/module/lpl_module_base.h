#pragma once

#include "animator/project/lpl_project.h"
#include "lessons/controller/app_controller.h"
#include "lessons/module/lpl_module.h"
#include "lessons/module/lpl_module_assets.h"
#include "projects/project_file_restorer.h"
#include "shell/modules/application_module.h"

namespace lm {
class NotificationEvent;
}
namespace lm::engine {
class WireBox;
}

namespace lm::lessons {

class LPLModuleBase;

/// Restores a saved project into a lesson module: it reads the state, has the module bring its models to the saved
/// versions, load the saved model and apply the rest once that model is shown. A file whose state is a lesson itself,
/// as a saved recording is, is shown as a model of its own. It ends in exactly one of its slots; its error carries no
/// message, since the module tells the user itself why the file was refused.
class LPLProjectLoaderPromise : public AbstractProjectFileRestorer {
public:
    explicit LPLProjectLoaderPromise(LPLModuleBase& module) : _module(&module) {}

    AbstractProjectFileRestorer& restore(const Ref<ProjectFile>& projectFile) override;
    const Ref<animator::LPLProject>& loadingProject() const { return _project; }
    /// The recording being opened, as a model outside the catalogue; null for a project.
    const Ref<ILPLAsset>& loadingRecording() const { return _recording; }
    /// The file being opened, as the user knows it.
    const QString& fileName() const { return _fileName; }
    void destroy();

private:
    /// The state is refused before anything of it was applied: `told` is what the user hears.
    void refuse(const QString& told);

    LPLModuleBase* _module;
    QString _fileName;
    Ref<animator::LPLProject> _project;
    Ref<ILPLAsset> _recording;
};

/// The base of lesson modules: shell modules whose content is a catalogue of animated 3D lesson models. It loads the
/// module's own assets before the module starts (a subclass queues them on `initializer()` in its constructor),
/// makes the main view and the catalogue's controller, shows the model chooser when nothing else is to be opened,
/// saves and restores the project state, and plays the model shown from the render loop.
///
/// A subclass names its asset context (the cache's key and its atlas's name) and may register models in
/// `initLPLAssets`.
class LPLModuleBase : public ApplicationModule, public ILPLModule {
public:
    static inline const QString BUSYINDICATOR_KEY_PROJECTLOADING = "LPLModuleBase.loading.project";
    static inline const QString BUSYINDICATOR_KEY_ASSETSLOADING = "LPLModuleBase.loading.assets";
    /// A developer's switch: each model's structure may come from a file on the desktop.
    static inline Global<bool> DEBUG_LOADEXTERNAL_XML;

    // The lesson-module interface.
    TaxonomyModel* taxonomyModel() const override;
    Ref<ILPLAsset> currentLPL() const override;
    Ref<AppController> appController() const override { return _controller; }
    Ref<MainUI> mainUI() const override { return _mainUI; }
    bool loadLPL(const Ref<ILPLAsset>& model) override;
    std::vector<Ref<VersionData>> getVersionData() const override;

    /// The project that the restorer is loading, or null.
    Ref<animator::LPLProject> loadingProject() const;
    /// Applies a project state: the saved models' versions, the model, then the rest once it is shown.
    void loadLPLProject(const Ref<animator::LPLProject>& project);
    /// Shows a recording in place of the model shown, with its own subtitles and slides.
    void loadRecording(const Ref<ILPLAsset>& recording);
    /// Whether the model shown is a recording opened from a file, which saving then writes again as a recording.
    bool isShowingRecording() const;
    const Ref<LPLModuleAssets>& moduleAssets() const { return _assets; }
    /// The step that loads the assets; null when they came from the cache.
    const Ref<LPLModuleInitializer>& initializer() const { return _initializer; }

    void tick() override;
    void resize(double, double) override {}
    /// The lesson as `prepareForSaving` took it, or as it is now when no save took it first.
    Ref<SerializedObject> serialize() override;
    /// Takes the lesson as it is, before the loop turns again, for `serialize` to write: a change made while the save
    /// runs goes into the next save only, and keeps the lesson unsaved. Then makes the slides' pictures ready on a
    /// worker.
    void prepareForSaving(const Callback<>& ready) override;
    void deserialize(const Ref<SerializedObject>&) override {}
    Ref<AbstractProjectFileRestorer> restoreHandler() override;
    bool needsSaveBeforeExit() const override;
    void restart() override;
    void destroy() override;

protected:
    /// The cache's key and the atlas's name, "<context>.atlas".
    virtual QString assetContextId() const { return "lplmodule"; }
    /// Where a subclass queues its resources; only when the assets are not cached already.
    virtual void queueAssets(LPLModuleInitializer& /*initializer*/) {}
    /// For a subclass that registers models of its own.
    virtual void initLPLAssets();
    /// Told each change of the slides panel's edit mode (the mode's name, or none when it ends). Nothing here.
    virtual void onSlidesPanelModeChange(const QString& /*mode*/) {}

    void construct() override;
    void init() override;
    void onInitialized() override {}
    void onOpeningProjectFile() override {}
    void onLoadedProject() override {}
    void markAsSaved() override;
    void onExitBegin() override;
    /// A take keeps only the labels that it makes itself, so the lesson's own stay out of view while it records.
    void recorderWillOpen() override;
    void recorderClosed() override;

private:
    friend class LPLProjectLoaderPromise;

    void takeAssets(const Ref<LPLModuleAssets>& assets);
    void startApplication();
    /// The busy indicator with the loading title, held for the project or recording being opened.
    void showLoading();
    void onModelEvent(const EventName& type, const Ref<Object>& model, const QString& message);
    void applyProject();
    void applyRecording();
    void endProjectWithError(const QString& message = {});
    void refuseState(const QString& told);
    /// Notes what an opening is about to change, for `putBackShown` when it fails.
    void keepShown();
    void putBackShown();
    bool isModelShown() const;
    void checkProjectModels();
    void onChooserSelect(const NotificationEvent& event);
    void onChooserClose();
    void showChooser();
    void reportLoadFailure(const QString& message = {});
    void resetProject();
    void dropRestorer();
    void watchSlidesPanelMode();

    /// What a save writes, taken at once: the lesson's record, or a recording's subtitles and slides (its take is
    /// changed only by the recorder, which a save keeps from running); and the player's count of changes then.
    struct SavedState {
        Ref<animator::LPLProject> project;
        std::vector<Ref<animator::Subtitle>> subtitles;
        std::vector<Ref<animator::SlideData>> slides;
        std::uint64_t changes = 0;
    };
    SavedState takeSavedState() const;

    Ref<AppController> _controller;
    Ref<MainUI> _mainUI;
    Ref<LPLProjectLoaderPromise> _restorer;
    /// From the start of a save until `serialize` writes it.
    std::optional<SavedState> _saving;
    /// The count of changes that the last state written holds, until a save marks it saved.
    std::optional<std::uint64_t> _changesWritten;
    /// The recording last opened; it stays while it is shown.
    Ref<ILPLAsset> _recording;
    /// What the lesson shown was before the opening under way changed it.
    struct Kept {
        AppController::Kept controller;
        QString camera;
        /// What the next new slide's number follows.
        int slideNumber = 0;
    };
    std::optional<Kept> _kept;
    /// A project refused before the module started, told once it starts.
    QString _untoldRefusal;
    bool _isResetting = false;
    bool _isDestroying = false;
    Ref<LPLModuleAssets> _assets;
    Ref<LPLModuleInitializer> _initializer;
    bool _isExternalAssets = false;
    bool _isSelectionBlocked = false;
    /// Registered on the player while the module lives.
    Callback<QString> _slidesModeHandler{this, [this](const QString& mode) { onSlidesPanelModeChange(mode); }};
    /// In the scene in developer mode, to show where the origin is and how large the scene's units are.
    Ref<engine::WireBox> _debugCube;
};

} // namespace lm::lessons
