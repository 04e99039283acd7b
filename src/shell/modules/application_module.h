#pragma once

#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/mouse_event.h"
#include "shell/hooks.h"
#include "shell/modules/module_class.h"
#include "shell/modules/module_types.h"
#include "shell/modules/ui_containers.h"
#include "shell/stage/deep_3d_view.h"
#include "viewmanager/cameracontroller/camera_hooks.h"

namespace lm {

class AbstractProjectFileRestorer;
class ApplicationScreen;
class ModuleInitializer;
class ModuleInitializerHandler;
class SerializedObject;
class TextureManager;
class View3DLayer;
class View3DMouseHandler;

/// The base of every module that the shell hosts; one runs at a time.
///
/// A module's constructor only adds initializers and may supply its own containers. The base set-up follows in
/// `construct()`, and already calls `resetCamera` and `onChangedMainContentViewPort`. When the application screen takes
/// the module, its initializers run, then `init()`. `tick()` may come before that. In the end `destroy()` is called,
/// and then the module is disposed, which ends its timers and listeners and disposes its containers.
class ApplicationModule : public EventDispatcher, public CameraHooks {
public:
    using BackgroundSwitches = std::vector<Callback<>>;
    using KeyEvent = const display::KeyboardEvent*;

    /// The bits of `keyModifier`.
    enum KeyModifier { CONTROL = 1, SHIFT = 2, ALT = 4, COMMAND = 8 };

    /// The running module, or null.
    static ApplicationModule* instance();
    /// Cleared when a module ends.
    static inline Global<std::optional<AppModuleInitParams>> initParams;

    ApplicationModule();
    ~ApplicationModule() override;

    // Life.

    virtual void addInitializer(Ref<ModuleInitializer> initializer);
    ModuleInitializerHandler& initializersHandler();
    /// Starts the module.
    void setOwner(ApplicationScreen& screen);
    /// Every frame. A module with a scene calls `View3DManager::render()` here.
    virtual void tick() {}
    /// The 3D view and the content viewport already have their new size.
    virtual void resize(double /*width*/, double /*height*/) {}
    /// Starts a new, empty project. Must be overridden.
    virtual void restart();
    /// Goes back one screen, asking first when there is unsaved work.
    virtual void exit();
    /// Before any change of screen. The callback runs at once, or when an open recorder has closed.
    virtual void requestExit(Callback<> exitCallback);
    /// Releases what the module made, its part of the 3D scene above all. Must be overridden.
    virtual void destroy();

    const Ref<ModuleInfo>& appInfo() const { return _appInfo; }
    void setAppInfo(Ref<ModuleInfo> info);
    QString version() const { return versionOf(type); }
    /// What the opener of the module passed.
    const Value& moduleProperties() const { return _moduleProperties; }

    /// Set by the registry.
    ModuleClass type;

    // The project.

    const Ref<ProjectFile>& projectFile() const { return _projectFile; }
    void setProjectFile(Ref<ProjectFile> file) { _projectFile = std::move(file); }
    bool isProjectEditable() const;
    bool isLoadingProjectFile() const { return shellHooks().hasPendingProject(); }
    virtual bool needsSaveBeforeExit() const { return true; }
    /// Neither handler is called when there is nothing to save, or when the project is someone else's and not editable.
    virtual void saveProject(Callback<> saveHandler = {}, Callback<> saveErrorHandler = {});
    virtual Ref<SerializedObject> serialize();
    /// Before a save calls `serialize`: a module may do here, on a worker, what its state's encoding would otherwise
    /// do on this thread for long, and calls `ready` once it is done; `serialize` must be called inside that call.
    virtual void prepareForSaving(const Callback<>& ready) { ready(); }
    virtual void deserialize(const Ref<SerializedObject>& /*state*/) {}
    /// For a module that restores a project itself, in place of `deserialize`.
    virtual Ref<AbstractProjectFileRestorer> restoreHandler() { return nullptr; }
    /// May change the entries before the menu shows.
    virtual void openFileMenu(std::vector<FileMenuItemData>& /*fileItems*/) {}

    // What the shell reads.

    virtual bool needsSidebar() const { return false; }
    virtual bool needsFileMenu() const { return true; }
    virtual bool isRemoteControllable() const { return false; }
    virtual bool hasDrawingTools() const { return true; }
    virtual bool hasBackgroundSwitcher() const { return true; }
    virtual bool createsTextboxes() const { return false; }
    /// Each shows one more 3D background; with the flag they replace the built-in ones.
    virtual BackgroundSwitches backgroundSwitches() { return {}; }
    virtual bool useOnlyCustomBackgroundSwitchers() const { return false; }
    virtual bool flattenOnExit() const { return true; }
    virtual bool htmlPanelOnTop() const { return false; }
    /// With neither, a thumbnail shows both layers.
    virtual bool saveOnly3DThumb() const { return true; }
    virtual bool saveOnly2DThumb() const { return false; }
    /// JPEG bytes in place of a screenshot; empty for none.
    virtual QByteArray customProjectThumb() { return {}; }
    virtual QByteArray customAnimationThumb() { return {}; }
    /// Above 0 the drawing overlay lies over the module's interface, otherwise beneath it.
    virtual int canvasPanelDepth() const { return 0; }

    // Views. All are null once the module is disposed.

    const Ref<Deep3DView>& view3D() const { return view; }
    Ref<LMCameraController> cameraController() const;
    virtual void resetCamera();
    const Ref<MainModuleUI>& appUIContainer() const { return ui; }
    const Ref<display::Sprite>& labelsContainer() const { return _labelsContainer; }
    void setLabelsContainer(Ref<display::Sprite> container) { _labelsContainer = std::move(container); }
    TextureManager& textureManager();
    virtual void showUI() {}
    virtual void hideUI() {}
    virtual void showUIContainers();
    virtual void hideUIContainers();
    virtual void enableBackButton(bool enable);

    /// The part of the stage that the menu bar, the HTML panel, the view's right offset and a bottom bar leave free.
    const QRectF& contentViewPort() const { return _contentViewPort; }
    /// Fits the 3D view to the content viewport; the argument is not used.
    virtual void setView3DBounds(const QRectF& bounds);
    virtual QRectF defaultPrintScreenBounds() const;
    double bottomBarHeight() const { return _bottomBarHeight; }
    /// A bar across the whole stage leaves the HTML panel above it. One that stands `besidePanel`, within the 3D view's
    /// width only, lets the panel reach down to the stage's bottom: nothing else would fill the corner beneath it.
    void setBottomBarHeight(double height, bool besidePanel = false);
    /// Obsolete; throws.
    virtual QRectF getWorldBounds() const;

    // The HTML panel.

    /// Null in a program that has none.
    virtual Ref<IHTMLPanel> showHTMLPanel(bool expandIfNecessary = false);
    virtual void hideHTMLPanel();
    virtual bool isHTMLPanelOpen() const;
    /// Also while it is collapsed.
    virtual bool isHTMLPanelVisible() const;
    const Ref<IHTMLPanel>& htmlPanel() const { return _htmlPanel; }
    /// Whether the 3D view's left edge follows the panel.
    virtual bool autoResizeView() const { return _autoResizeView; }
    void setAutoResizeView(bool follows) { _autoResizeView = follows; }

    // The scene recorder.

    virtual void startRecordModus();
    virtual void saveRecording();
    bool isRecording() const { return _isRecording; }
    bool hasUnsavedRecording() const;
    /// The menus offer to save the project over its file: the user owns it, no take is being recorded, and either it
    /// is a stored lesson that may be saved, or, for another module, one that makes projects and is no template.
    bool offersSave() const;

    // For the shell and the project flows; modules neither call nor override these.

    void notifySave(const EventType<>& eventType);
    /// Saves over the project as it was opened, under the same checks as `saveProject`; a refusal counts as a failure.
    void internal_saveBeforeExit(const SaveOutcome& outcome);
    void internal_onOpeningProjectFile() { onOpeningProjectFile(); }
    void internal_onCameraZoom(double value, LMCameraController& controller) final;
    void internal_onCameraPan(const engine::Vector3& offset, LMCameraController& controller,
                              bool keepInterest = true) final;
    void internal_onCameraRotate(const engine::Vector3& offset, LMCameraController& controller,
                                 double factor = 1) final;
    void internal_onCameraPanAngle(double angle, LMCameraController& controller) final;
    void internal_onCameraTiltAngle(double angle, LMCameraController& controller) final;
    void internal_onExitBegin();
    void internal_onStageResize(double width, double height);
    void pre_reset();
    void pre_tick();

protected:
    /// The base set-up.
    void construct() override;
    /// The clean-up.
    void onDispose() override;

    /// After the initializers, even when they failed.
    virtual void init() {}
    /// These two hide the busy indicator.
    virtual void onInitialized();
    virtual void onLoadedProject();
    virtual void onOpeningProjectFile() {}
    /// After each save. Must be overridden.
    virtual void markAsSaved();
    virtual void onExitBegin() {}
    virtual void onChangedMainContentViewPort(const QRectF& /*bounds*/) {}
    virtual void destroyHtmlPanel();
    /// Adds the module's own atlas to `assets()`, once. An unset scale is the theme's `textureScale`.
    virtual void setEmbeddedAssets(const QImage& image, const QByteArray& atlasXml, double scale = Unset);

    virtual void onHelpModusStart() {}
    virtual void onHelpModusEnd() {}
    virtual void onSidebarOpen() {}
    virtual void onSidebarClose() {}
    virtual void onOpeningDrawingTools() {}
    virtual void onClosingDrawingTools() {}

    virtual void recorderWillOpen() {}
    virtual void recorderOpened() {}
    virtual void recorderWillClose() {}
    virtual void recorderClosed() {}
    virtual void onRecordingStart() {}
    virtual void onRecordingPause() {}
    virtual void onRecordingResumed() {}
    virtual void onRecordingStop() {}

    /// The user's camera moves. The base versions apply them; an override that does not, blocks them.
    virtual void onCameraZoom(double value, LMCameraController& controller);
    virtual void onCameraPan(const engine::Vector3& offset, LMCameraController& controller, bool keepInterest);
    virtual void onCameraRotate(const engine::Vector3& offset, LMCameraController& controller, double factor);
    virtual void onCameraPanAngle(double angle, LMCameraController& controller);
    virtual void onCameraTiltAngle(double angle, LMCameraController& controller);

    bool cameraIsAutopanning() const { return _cameraIsAutopanning; }
    void setCameraIsAutopanning(bool isAutopanning);
    /// Degrees for each update of the camera.
    double autoPanVelocity() const { return _autoPanVelocity; }
    void setAutoPanVelocity(double velocity);

    /// The keys of the native stage, which the base versions turn into the commands below. No key-down arrives while a
    /// dialog locks the program.
    virtual void onKeyEvent(const display::KeyboardEvent& event);
    virtual void onKeyUp(const display::KeyboardEvent& event);

    /// Each gets the key's event and `keyModifier`; null and -1 when it is called directly.
    virtual void onKeyboardRedoCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardUndoCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardEnterCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardDeleteCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardDownCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardUpCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardRightCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardLeftCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF1Command(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF2Command(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF3Command(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF4Command(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF5Command(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF6Command(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF7Command(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardF8Command(KeyEvent = nullptr, int = -1) { setCameraIsAutopanning(!_cameraIsAutopanning); }
    virtual void onKeyboardSpaceCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardBackspaceCommand(KeyEvent = nullptr, int = -1) {}
    virtual void onKeyboardPrintScreenCommand(KeyEvent = nullptr, int = -1) { shellHooks().makeScreenShot(); }
    virtual void onKeyboardOpenCommand(KeyEvent = nullptr, int = -1) { shellHooks().openFileChooser(); }
    virtual void onKeyboardNewCommand(KeyEvent = nullptr, int = -1) {}
    /// Saves whenever the menus offer to, also a project without changes, which `saveProject` leaves alone; with a
    /// take not yet saved, saves the take, as the menus do.
    virtual void onKeyboardSaveCommand(KeyEvent = nullptr, int = -1);

    /// The mouse buttons on the 3D view (see `View3DMouseHandler`).
    virtual void on3DLeftMouseButtonClick(const display::MouseEvent&) {}
    virtual void on3DLeftMouseButtonDoubleClick(const display::MouseEvent&) {}
    virtual void on3DLeftMouseButtonDown(const display::MouseEvent&) {}
    virtual void on3DLeftMouseButtonUp(const display::MouseEvent&) {}
    virtual void on3DRightMouseButtonClick(const display::MouseEvent&) {}
    virtual void on3DRightMouseButtonDown(const display::MouseEvent&) {}
    virtual void on3DRightMouseButtonUp(const display::MouseEvent&) {}

    Ref<Deep3DView> view;
    Ref<View3DLayer> viewLayer;
    /// A constructor may supply these three.
    Ref<MainModuleUI> ui;
    Ref<UIContainers> _uiContainers;
    Ref<display::Sprite> _labelsContainer;
    /// The 2D layer that a recording includes.
    Ref<SerializeableSprite> serializeableSprite;
    Ref<View3DMouseHandler> clickHandler;

    int keyModifier = 0;
    /// What was typed since the last Enter, Delete, Backspace, Space or shortcut; their hooks still see it.
    QString keyboardInputCache;

private:
    void createContainers();
    void initProjectFile();
    void initClickHandler();
    void listenToShell();
    void postInit();
    void onCanceledInitialization(const QStringList& errors);
    void checkSaveButton();
    bool runSaveFlow(bool overwrite, const SaveOutcome& outcome);
    void releaseViews();

    void updateMainContentViewPort(bool notifies = true);
    void followHtmlPanel(std::optional<double> viewLeft);
    double htmlPanelMarginBottom() const;
    void createRecorder();
    void onRecorderClosed();

    Ref<ModuleInfo> _appInfo;
    Ref<ProjectFile> _projectFile;
    Value _moduleProperties;
    Ref<ModuleInitializerHandler> _initializers;
    Ref<TextureManager> _textureManager;
    bool _hasEmbeddedAssets = false;

    Ref<ISceneRecorder> _recorder;
    /// From the request for the recorder until it has closed.
    bool _isInRecordModus = false;
    bool _isRecording = false;
    /// The window's title while the recorder was not there: a take saved names the window after itself, and the
    /// module's own work comes back under its own name.
    QString _titleBeforeRecorder;
    Callback<> _exitCallback;

    Ref<IHTMLPanel> _htmlPanel;
    bool _autoResizeView = true;
    double _bottomBarHeight = 0;
    bool _isBottomBarBesidePanel = false;
    QRectF _contentViewPort;

    bool _cameraIsAutopanning = false;
    double _autoPanVelocity = 2.5;
};

} // namespace lm
