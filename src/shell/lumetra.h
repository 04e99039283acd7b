#pragma once

#include "foundation/globals/shell_state.h"
#include "foundation/util/table_log.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "platform/display/sprite.h"

#include <deque>

namespace lm {

class AppInitializer;

/// Raised on the native stage, unless noted.
struct LumetrasEvent {
    /// Pages raise these two to say whether a file that the system hands over may be opened now.
    static constexpr EventType<> CAN_BE_INVOKED_BY_EXTERNAL_FILES{"CAN_BE_INVOKED_BY_EXTERNAL_FILES"};
    static constexpr EventType<> CANNOT_BE_INVOKED_BY_EXTERNAL_FILES{"CANNOT_BE_INVOKED_BY_EXTERNAL_FILES"};
    /// On the `GpuStageHandler`.
    static constexpr EventType<> GPUSTAGE_READY{"GPUSTAGE_READY"};
    /// On the root view too.
    static constexpr EventType<> ON_LUMETRAS_ROOT_READY{"ON_LUMETRAS_ROOT_READY"};
    static constexpr EventType<> DEVELOPER_SETTINGS_CHANGED{"DEVELOPER_SETTINGS_CHANGED"};
};

/// Raised on the native stage during the start-up, with the share that is done.
struct ProgressEvent {
    static constexpr EventType<double> PROGRESS{"progress"};
};

/// The shell. Once it is put on the native stage it sets up the services, runs the chain of start-up steps and shows
/// the first screen; from then on it reports uncaught errors and guards the closing of the window.
class Lumetra final : public display::Sprite {
public:
    using Rows = std::vector<std::vector<Value>>;

    /// The two ends of the start-up, raised on the native stage.
    static constexpr EventType<> ON_APP_INIT{"onAppInit"};
    static constexpr EventType<> NO_GPU_CONTEXT{"noGpuContext"};

    /// Null until the shell has reached it.
    static inline Global<Weak<display::NativeStage>> STAGE;

    static Lumetra& getInstance() { return singleton<Lumetra>(); }

    static bool CAN_BE_INVOKED_BY_EXTERNAL_FILES() { return getInstance()._acceptsExternalFiles; }
    static bool GPUSTAGE_IS_READY() { return shellState().isGpuStageReady; }
    static bool isSlideShowModus() { return getInstance()._isSlideShowModus; }
    /// A dialog is shown, or the last press began on the 2D layer: the 3D views must ignore the mouse.
    static bool BLOCK_USER_INTERACTION() { return shellState().blocksUserInteraction; }
    static void setBlockUserInteraction(bool blocks) { shellState().blocksUserInteraction = blocks; }

    /// Before the shell reaches the stage. A `PostAppInitializer` runs last, any other step before the GPU's.
    static void addInitializer(Ref<AppInitializer> step);

    /// Both do nothing on a tablet, and while the window is hidden.
    static void setWindowTitle(const QString& title);
    static void resetWindowTitle();

    /// Writes a trace line to the console.
    static void _debug(const QString& text);

    static Ref<TableLog> createTable(Rows rows, const QString& title = {}, bool firstRowAsHeader = false);
    static void printTable(Rows rows, const QString& title = {}, bool firstRowAsHeader = false,
                           bool emptyLinesBeforeAndAfter = true);
    /// Tables for the console and for "inf.txt"; both are written when the theme is complete.
    static void addInitLogTable(Ref<TableLog> table);
    static void addInfoLogTable(Ref<TableLog> table);

    /// Ends the start-up: shows the first screen.
    void onAppReady();
    void tellOfStorageFaults();
    void tellStorageIsNotWritable();
    void onThemeInitProgress(double) {}
    void onThemeInitComplete();

private:
    void construct() override;
    void onAddedToStage();
    void listenToSwitches();
    void delayedInit();
    void assembleChain();
    void startNextStep();
    void finishStep();
    void reportProgress(double ofStep);
    void onUncaughtError(const Error& error);
    void onClosing(Event& event);
    static void closeAndExit();

    std::deque<Ref<AppInitializer>> _steps;
    std::vector<Ref<AppInitializer>> _postSteps;
    Ref<AppInitializer> _runningStep;
    int _finishedSteps = 0;
    int _totalSteps = 0;
    std::vector<Ref<TableLog>> _initTables;
    std::vector<Ref<TableLog>> _infoTables;
    bool _acceptsExternalFiles = false;
    bool _isSlideShowModus = false;
    bool _isDebugging = false;
    /// Why nothing can be written to the storage folder; empty when writing works.
    QString _storageProblem;
    bool _hasToldStorageIsNotWritable = false;
    /// The window was asked to close while a save ran; it is asked again once the save has ended.
    bool _closesOnceSaved = false;
};

} // namespace lm
