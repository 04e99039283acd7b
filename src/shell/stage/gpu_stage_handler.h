#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/global.h"
#include "platform/core/numbers.h"

#include <QImage>
#include <QStringList>

namespace lm::display {
class DisplayObject;
class GpuStage;
class NativeStage;
} // namespace lm::display

namespace lm::engine {
class SharedContext;
}

namespace lm {

class Deep3DView;
class LumetraRoot;

/// The data of the notification ON_STAGE_RESIZE.
struct StageResize {
    std::optional<QRectF> viewPort;
    int stageWidth = 0;
    int stageHeight = 0;
    int nativeStageWidth = 0;
    int nativeStageHeight = 0;
};

/// Owns what draws with the GPU: the 3D context, the main 3D view, and the 2D stage with its root view. It runs the
/// render loop, the running module first and then the 2D layer, and takes pictures of it. It raises
/// `LumetrasEvent::GPUSTAGE_READY`.
class GpuStageHandler final : public EventDispatcher {
public:
    using Picture = Callback<QImage>;

    static constexpr int GPUCONTEXT_ANTIALIAS = 4;
    /// The id of the `Error` that says that the machine has no usable OpenGL.
    static constexpr int NoGpuContextError = 3702;

    /// Labels over the one OpenGL context, in order of preference; a software renderer gets the last.
    static inline Global<QStringList> GPU_STAGE_PROFILES{[] {
        return QStringList{"baselineExtended", "baseline", "baselineConstrained"};
    }};
    static inline const QStringList ANDROID_GPU_STAGE_PROFILES{"baseline", "baselineConstrained"};

    /// Later calls answer the first handler and change nothing.
    static GpuStageHandler& init(display::NativeStage& stage, Callback<Ref<LumetraRoot>> onStart,
                                 Callback<double> onProgress = {});
    /// Null before `init`.
    static GpuStageHandler* getInstance();
    /// The 2D stage and the 3D view exist; the root view may not be ready yet.
    static bool IS_READY();

    /// Use `init`.
    GpuStageHandler(display::NativeStage& stage, Callback<Ref<LumetraRoot>> onStart, Callback<double> onProgress);

    /// Each is null until `IS_READY`.
    const Ref<Deep3DView>& deep3DView() const { return _view; }
    const Ref<display::GpuStage>& lumetraUI() const { return _stage2D; }
    const Ref<engine::SharedContext>& context() const { return _context; }
    const QString& profile() const { return _profile; }

    Rgb backgroundColor() const;
    void setBackgroundColor(Rgb color);

    /// A size of 0 or less stands for the native stage's.
    QRectF resizeStelkViewport(int x, int y, int width, int height);
    /// Moves the root view and the 3D view together.
    void panStage(int x, int y);
    /// Upwards, as far as an open soft keyboard asks for.
    void panStageTo(const display::DisplayObject& target);

    /// Each calls back during the next frame, with the whole stage in device pixels. ON_SCREENSHOT_START and
    /// ON_SCREENSHOT_END are posted around it.
    void getBitmapDataFor2D3D(Picture callback) { _requests[Both].push_back(std::move(callback)); }
    /// Transparent where the 2D layer draws nothing.
    void getBitmapDataFor2D(Picture callback) { _requests[Only2D].push_back(std::move(callback)); }
    void getBitmapDataFor3D(Picture callback) { _requests[Only3D].push_back(std::move(callback)); }

private:
    enum Layers { Both, Only2D, Only3D };

    void onDispose() override;
    void tryNextProfile();
    void startFrameworks();
    void onRootReady();
    void logSettings() const;
    void onStageResize();
    void onFrame();
    void render3D();
    void render2D();
    void takePicture(Layers layers, const std::vector<Picture>& callbacks);

    Weak<display::NativeStage> _nativeStage;
    Callback<Ref<LumetraRoot>> _onStart;
    Callback<double> _onProgress;
    QString _profile;
    Ref<engine::SharedContext> _context;
    Ref<display::GpuStage> _stage2D;
    Ref<Deep3DView> _view;
    Ref<LumetraRoot> _root;
    std::array<std::vector<Picture>, 3> _requests;
};

} // namespace lm
