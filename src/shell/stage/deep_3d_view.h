#pragma once

#include "platform/engine/view.h"

namespace lm::engine {
class StatsOverlay;
}

namespace lm {

class InterestCameraController;

/// The shell's one main 3D view, beneath the whole 2D interface. Modules draw their scenes in it, and take out again
/// what they put in. It lives for the whole run.
class Deep3DView final : public engine::View {
public:
    static constexpr int BACKGROUND_LIGHT_SKY = 0;
    static constexpr int BACKGROUND_DARK_SKY = 1;
    static constexpr int BACKGROUND_BLACK = 2;
    static constexpr int BACKGROUND_WHITE = 3;
    static constexpr int MAX_DEFAULT_BACKGROUND_INDEX = 3;

    /// Null until the GPU context exists.
    static Deep3DView* instance();
    /// The highest background index, the running module's own backgrounds included.
    static int MAX_BG_INDEX();

    /// It adds itself to the parent, which is on the native stage.
    Deep3DView(display::Container& parent, Ref<engine::SharedContext> context, Rgb backgroundColor);

    /// Whether it is drawn and its objects can be picked.
    void enable();
    void disable();
    /// Takes the running module's backgrounds, and shows the first.
    void reset();
    void resetAndEnable();

    int currentBackground() const { return _backgroundIndex; }
    /// An index that names no background is ignored.
    void setCurrentBackground(int index);
    /// Posts BACKGROUND_3D_SWITCH, whose data is the index as an `int`, unless the module's backgrounds are the only
    /// ones.
    void setBackground(int index, bool isReload = false);
    using View::setBackground;
    void switchBackground();
    /// For a GPU context that was made anew: black for a moment, then the present background again.
    void reloadBackground();
    /// The sky follows the view's size by itself.
    void updateBackground() {}
    bool showSky() const { return background() != nullptr; }
    void setShowSky(bool shows);
    /// Also what the window is cleared to.
    void setBackgroundColor(Rgb color) override;
    int antiAlias() const;
    void setAntiAlias(int samples);

    /// The room left free at each edge of the stage. A negative offset enlarges the view.
    int leftOffset() const { return _offsets.left(); }
    int topOffset() const { return _offsets.top(); }
    int rightOffset() const { return _offsets.right(); }
    int bottomOffset() const { return _offsets.bottom(); }
    void setLeftOffset(double offset) { setBoundOffsets(offset, topOffset(), rightOffset(), bottomOffset()); }
    void setTopOffset(double offset) { setBoundOffsets(leftOffset(), offset, rightOffset(), bottomOffset()); }
    void setRightOffset(double offset) { setBoundOffsets(leftOffset(), topOffset(), offset, bottomOffset()); }
    void setBottomOffset(double offset) { setBoundOffsets(leftOffset(), topOffset(), rightOffset(), offset); }
    void setBoundOffsets(double left, double top, double right, double bottom);
    void resetOffsets() { setBoundOffsets(0, 0, 0, 0); }
    void onStageResize();

    bool showStats() const;
    void setShowStats(bool shows);
    /// Null until first shown.
    const Ref<engine::StatsOverlay>& stats() const { return _stats; }

    /// Gives the lens its usual near and far planes.
    void resetCameraController();
    /// Deprecated: take the controller from the view's `View3DLayer`.
    Ref<InterestCameraController> cameraController() const;
    void setCameraController(Ref<InterestCameraController> controller);

    /// Adds the four offsets.
    const PropertyTable& properties() const override;

private:
    void construct() override;
    void onDispose() override;
    void showBuiltInBackground(int index);
    void dropModuleBackgrounds();

    Weak<display::Container> _firstParent;
    Ref<engine::Texture> _lightSky;
    Ref<engine::Texture> _darkSky;
    Ref<engine::Texture> _defaultBackground;
    int _backgroundIndex = 0;
    std::vector<Callback<>> _backgroundSwitches;
    bool _useOnlyCustomBackgroundSwitchers = false;
    QMargins _offsets;
    Ref<engine::StatsOverlay> _stats;
    Ref<InterestCameraController> _legacyController;
};

} // namespace lm
