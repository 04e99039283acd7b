/*
 * Runs the main 3D view: its background, its size on the stage and its statistics overlay.
 * Backgrounds share one index: the built-in ones come first and the running module's callbacks
 * follow, or the callbacks stand alone when the module wants that. `reset` fetches those callbacks
 * from the module, and `disable` and disposal drop them. Colours go to the context and to the view
 * alike, so the context must be set before the first colour.
 */
#include "shell/stage/deep_3d_view.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/log.h"
#include "platform/core/property_table.h"
#include "platform/display/stage.h"
#include "platform/display/texture/texture.h"
#include "platform/engine/material.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/stats_overlay.h"
#include "shell/modules/application_module.h"
#include "shell/stage/gpu_stage_handler.h"
#include "viewmanager/cameracontroller/lm_camera_3d.h"

namespace lm {
namespace {

constexpr Rgb SkyClearColor = 0x16385B;

Global<Weak<Deep3DView>> latest;

Ref<engine::Texture> loadSky(const QString& name) {
    return make<engine::Texture>(display::Texture::fromFile(":/images/shell/" + name + ".svg")->toImage());
}

} // namespace

Deep3DView* Deep3DView::instance() {
    return latest.get().get();
}

// With two module backgrounds the answer is 1 when they stand alone and 3 + 2 = 5 when they follow
// the built-in ones.
int Deep3DView::MAX_BG_INDEX() {
    const Deep3DView* view = instance();
    if (!view)
        return MAX_DEFAULT_BACKGROUND_INDEX;
    const int ofModule = static_cast<int>(view->_backgroundSwitches.size());
    return view->_useOnlyCustomBackgroundSwitchers ? ofModule - 1 : MAX_DEFAULT_BACKGROUND_INDEX + ofModule;
}

Deep3DView::Deep3DView(display::Container& parent, Ref<engine::SharedContext> context, Rgb backgroundColor)
    : View(make<engine::Scene>(), make<LMCamera3D>()), _firstParent(&parent), _lightSky(loadSky("sky-light")),
      _darkSky(loadSky("sky-dark")), _defaultBackground(_lightSky) {
    latest = this;
    setContext(std::move(context));
    setBackgroundColor(backgroundColor);
}

void Deep3DView::construct() {
    View::construct();
    resetCameraController();
    setForceMouseMove(true);
    setShareContext(true);
    setAntiAlias(GpuStageHandler::GPUCONTEXT_ANTIALIAS);
    // The lines below need `stage()`, which the view has once its parent, itself on the native
    // stage, holds it.
    _firstParent->addChild(ref(this));
    setBackgroundColor(stage()->color());
    setShowSky(true);
    stage()->on(display::Stage::RESIZE, this, &Deep3DView::onStageResize);
}

void Deep3DView::onDispose() {
    dropModuleBackgrounds();
    scene()->dispose();
    View::onDispose();
}

void Deep3DView::enable() {
    setPickingEnabled(true);
    setVisible(true);
}

void Deep3DView::disable() {
    setShowStats(false);
    dropModuleBackgrounds();
    setPickingEnabled(false);
    setVisible(false);
}

void Deep3DView::dropModuleBackgrounds() {
    _backgroundSwitches.clear();
    _useOnlyCustomBackgroundSwitchers = false;
}

void Deep3DView::reset() {
    setAntiAlias(GpuStageHandler::GPUCONTEXT_ANTIALIAS);
    // Dropped first, so that without a running module nothing of the last one stays.
    dropModuleBackgrounds();
    if (ApplicationModule* module = ApplicationModule::instance()) {
        _backgroundSwitches = module->backgroundSwitches();
        // Callbacks stand alone just when there is at least one; otherwise the highest index would
        // be -1.
        _useOnlyCustomBackgroundSwitchers = module->useOnlyCustomBackgroundSwitchers() && !_backgroundSwitches.empty();
    }
    // Index 0 may be current already, yet now stand for another callback, so the reload is forced.
    setBackground(BACKGROUND_LIGHT_SKY, true);
    setVisible(true);
}

void Deep3DView::resetAndEnable() {
    reset();
    enable();
}

void Deep3DView::setCurrentBackground(int index) {
    if (index >= 0 && index <= MAX_BG_INDEX())
        setBackground(index);
}

void Deep3DView::setBackground(int index, bool isReload) {
    // The index is stored before the switch, so a callback that reads `currentBackground` gets the
    // new one.
    if (std::exchange(_backgroundIndex, index) == index && !isReload)
        return;
    // Index 4 gives 4 - 3 - 1 = 0, the module's first callback; index 3 gives -1 and stays
    // built-in.
    const int ofModule = _useOnlyCustomBackgroundSwitchers ? index : index - MAX_DEFAULT_BACKGROUND_INDEX - 1;
    if (ofModule >= 0 && ofModule < std::ssize(_backgroundSwitches)) {
        setShowSky(false);
        _backgroundSwitches[ofModule]();
    } else {
        showBuiltInBackground(index);
    }
    if (!_useOnlyCustomBackgroundSwitchers)
        NotificationCenter::dispatchEvent(this, NotificationCenter::BACKGROUND_3D_SWITCH, index);
}

// An index that names neither a colour nor a sky shows the sky chosen last.
void Deep3DView::showBuiltInBackground(int index) {
    const bool isPlain = index == BACKGROUND_BLACK || index == BACKGROUND_WHITE;
    if (isPlain) {
        setBackgroundColor(index == BACKGROUND_BLACK ? 0x000000 : 0xFFFFFF);
    } else if (index == BACKGROUND_LIGHT_SKY || index == BACKGROUND_DARK_SKY) {
        _defaultBackground = index == BACKGROUND_LIGHT_SKY ? _lightSky : _darkSky;
        setBackgroundColor(SkyClearColor);
    }
    setShowSky(!isPlain);
}

void Deep3DView::switchBackground() {
    setBackground(_backgroundIndex < MAX_BG_INDEX() ? _backgroundIndex + 1 : 0);
}

void Deep3DView::reloadBackground() {
    // The index is captured here, because the next line overwrites it with black. The reload flag
    // matters when black was the background already: the index is then unchanged.
    after(10ms, [this, index = _backgroundIndex] { setBackground(index, true); });
    setBackground(BACKGROUND_BLACK);
}

void Deep3DView::setShowSky(bool shows) {
    View::setBackground(shows ? _defaultBackground : nullptr);
}

void Deep3DView::setBackgroundColor(Rgb color) {
    context()->setBackgroundColor(color);
    View::setBackgroundColor(color);
}

int Deep3DView::antiAlias() const {
    return context()->antiAlias();
}

void Deep3DView::setAntiAlias(int samples) {
    context()->setAntiAlias(samples);
}

void Deep3DView::setBoundOffsets(double left, double top, double right, double bottom) {
    _offsets = {toInt(left), toInt(top), toInt(right), toInt(bottom)};
    // A negative offset enlarges the view but does not move it: left -20 keeps x at 0 and adds 20
    // to the width.
    setPosition(std::max(leftOffset(), 0), std::max(topOffset(), 0));
    onStageResize();
}

void Deep3DView::onStageResize() {
    // Offsets may be set while the view is off the stage; its size then stays as it is.
    if (!stage())
        return;
    const QSizeF size = stage()->stageSize().shrunkBy(_offsets);
    setSize(size.width(), size.height());
}

bool Deep3DView::showStats() const {
    return contains(_stats);
}

void Deep3DView::setShowStats(bool shows) {
    if (!shows)
        return removeChild(_stats);
    // Made once and kept when hidden, so showing it again reuses the same overlay.
    if (!_stats)
        _stats = make<engine::StatsOverlay>(ref<View>(this));
    addChild(_stats);
}

void Deep3DView::resetCameraController() {
    camera()->lens()->setNearPlane(0.01);
    camera()->lens()->setFarPlane(100000);
}

Ref<InterestCameraController> Deep3DView::cameraController() const {
    Log::print("DEPRECATED: Deep3DView.cameraController: Get from the CameraManager engine instead.");
    return _legacyController;
}

// The controller is merely kept for the getter; nothing here lets it move the camera.
void Deep3DView::setCameraController(Ref<InterestCameraController> controller) {
    Log::print("DEPRECATED: Deep3DView.cameraController: No custom camera controller should be attached here. Use the "
               "CameraManager engine instead.");
    _legacyController = std::move(controller);
}

const PropertyTable& Deep3DView::properties() const {
    static const PropertyTable table{
        View::properties(),
        {property("leftOffset", &Deep3DView::leftOffset, &Deep3DView::setLeftOffset),
         property("topOffset", &Deep3DView::topOffset, &Deep3DView::setTopOffset),
         property("rightOffset", &Deep3DView::rightOffset, &Deep3DView::setRightOffset),
         property("bottomOffset", &Deep3DView::bottomOffset, &Deep3DView::setBottomOffset)}};
    return table;
}

} // namespace lm
