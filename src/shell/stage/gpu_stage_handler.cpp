/*
 * Starts the GPU layers and then drives them frame by frame. `init` picks a profile label,
 * `startFrameworks` builds the context, the 2D stage, the 3D view and the root view, and the
 * root's ready event attaches the frame listener; until then, requested pictures wait. Each frame
 * first serves the picture requests, then draws 3D beneath 2D. Native stage resizes pass through
 * `resizeStelkViewport` to the module, the context and the 2D stage before the notification goes
 * out.
 */
#include "shell/stage/gpu_stage_handler.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "input/keys/softkeyboard_handler.h"
#include "model/config/config.h"
#include "platform/display/gpu_stage.h"
#include "platform/engine/shared_context.h"
#include "platform/runtime/device.h"
#include "platform/runtime/window/graphics.h"
#include "platform/runtime/window/window.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/application_module.h"
#include "shell/navigation/application_screen.h"
#include "shell/stage/lumetra_root.h"
#include "theme/lumetra_theme.h"
#include "viewmanager/gestures/gesture_handler.h"
#include "viewmanager/orientation/orientation_tool.h"
#include "viewmanager/view_3d_manager.h"

namespace lm {
namespace {

Global<Weak<GpuStageHandler>> handler;

} // namespace

GpuStageHandler& GpuStageHandler::init(display::NativeStage& stage, Callback<Ref<LumetraRoot>> onStart,
                                       Callback<double> onProgress) {
    if (!getInstance()) {
        const auto made = make<GpuStageHandler>(stage, std::move(onStart), std::move(onProgress));
        // Set before the start, so that code run by `startFrameworks` already finds the handler
        // through `getInstance`.
        handler = made;
        // Self-held objects end before any singleton does, so the running module finds everything still in place.
        made->holdSelf();
        made->tryNextProfile();
    }
    return *getInstance();
}

GpuStageHandler* GpuStageHandler::getInstance() {
    return handler.get().get();
}

bool GpuStageHandler::IS_READY() {
    return getInstance() && getInstance()->_view;
}

GpuStageHandler::GpuStageHandler(display::NativeStage& stage, Callback<Ref<LumetraRoot>> onStart,
                                 Callback<double> onProgress)
    : _nativeStage(&stage), _onStart(std::move(onStart)), _onProgress(std::move(onProgress)) {}

// Goes from the root view down to the context, which the others draw with and which therefore ends
// after them. Without `_view` the frameworks were never started, so there is no manager to
// destroy.
void GpuStageHandler::onDispose() {
    disposeAndClear(_root);
    if (_view)
        View3DManager::destroy();
    disposeAndClear(_view);
    disposeAndClear(_stage2D);
    disposeAndClear(_context);
    EventDispatcher::onDispose();
}

void GpuStageHandler::tryNextProfile() {
    const auto& graphics = runtime::graphicsInfo();
    if (!graphics || GPU_STAGE_PROFILES->isEmpty())
        throw Error("GpuStageHandler: OpenGL 3.3 is not available.", NoGpuContextError);
    _profile = GPU_STAGE_PROFILES->takeFirst();
    // A software renderer walks through the list: with three labels it waits twice and starts with
    // the third, so `init` returns before the context exists. Otherwise the first label is taken
    // and the start happens at once.
    if (graphics->isSoftware && !GPU_STAGE_PROFILES->isEmpty())
        after(1ms, &GpuStageHandler::tryNextProfile);
    else
        startFrameworks();
}

void GpuStageHandler::startFrameworks() {
    _onProgress(0.3);
    _context = make<engine::SharedContext>(*_nativeStage);
    _context->setAntiAlias(GPUCONTEXT_ANTIALIAS);
    _nativeStage->on(display::Stage::RESIZE, this, &GpuStageHandler::onStageResize);
    _onProgress(0.6);

    _stage2D = make<display::GpuStage>(*_nativeStage);
    _view = make<Deep3DView>(*_nativeStage, _context, 0x333333);
    GestureHandler::init(*_nativeStage, _stage2D.get(), Config::HANDLE_TOUCH_EVENTS(), Config::HANDLE_MOUSE_EVENTS());
    View3DManager::init(*_nativeStage, _context);
    View3DManager::addView(_view);
    SoftkeyboardHandler::getInstance().view3D = _view;

    _root = _stage2D->addChild(make<LumetraRoot>());
    // The listener is attached after `addChild`, so the root must raise its ready event later than
    // that.
    _root->once(LumetrasEvent::ON_LUMETRAS_ROOT_READY, this, &GpuStageHandler::onRootReady);
}

void GpuStageHandler::onRootReady() {
    _context->on(engine::SharedContext::ENTER_FRAME, this, &GpuStageHandler::onFrame);
    // The callback is moved out, so it runs once and what it captured is released after the call.
    std::exchange(_onStart, {})(_root);
    OrientationTool::defaultPaddingLeft = 40 * uiScale();
    OrientationTool::defaultPaddingTop = LumetraTabBar::HEIGHT() + 40 * uiScale();
    dispatch(LumetrasEvent::GPUSTAGE_READY);
    logSettings();
}

void GpuStageHandler::logSettings() const {
    const runtime::Device& device = runtime::device();
    const QString resolution = QString("%1 × %2 (%3)")
                                   .arg(device.screenResolution.width())
                                   .arg(device.screenResolution.height())
                                   .arg(_nativeStage->contentsScaleFactor() == 1 ? "SD" : "HD");
    const Lumetra::Rows theme{{"Using HD Textures", LumetraTheme::USING_HD_TEXTURES()},
                              {"Used Texture Scale", LumetraTheme::USED_TEXTURE_SCALE()},
                              {"UIScale", LumetraTheme::DEFINED_UI_SCALE()}};
    const Lumetra::Rows hardware{{"Driver", runtime::graphicsInfo()->driver},
                                 {"Profile", _profile},
                                 {"OS", device.os},
                                 {"Version", device.version},
                                 {"Screen Resolution", resolution}};
    for (const auto& table :
         {Lumetra::createTable(theme, "Theme Settings"), Lumetra::createTable(hardware, "Hardware Settings")}) {
        Lumetra::addInitLogTable(table);
        Lumetra::addInfoLogTable(table);
    }
}

// White stands in until the context exists; `setBackgroundColor` drops a colour set before then.
Rgb GpuStageHandler::backgroundColor() const {
    return _context ? _context->backgroundColor() : 0xFFFFFF;
}

void GpuStageHandler::setBackgroundColor(Rgb color) {
    if (_context)
        _context->setBackgroundColor(color);
}

void GpuStageHandler::onStageResize() {
    const QSize size = _nativeStage->stageSize().toSize();
    const QRectF viewPort = resizeStelkViewport(0, 0, size.width(), size.height());
    NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_STAGE_RESIZE,
                                      StageResize{viewPort, size.width(), size.height(), size.width(), size.height()});
}

QRectF GpuStageHandler::resizeStelkViewport(int x, int y, int width, int height) {
    const QRectF viewPort(x, y, width > 0 ? width : _nativeStage->stageWidth(),
                          height > 0 ? height : _nativeStage->stageHeight());
    // Guarded, so that a failing module does not keep the context and the 2D stage from getting
    // the new viewport.
    if (ApplicationModule* module = ApplicationModule::instance())
        guarded([&] { module->internal_onStageResize(viewPort.width(), viewPort.height()); });
    _context->setViewport(viewPort);
    _stage2D->setViewPort(viewPort);
    return viewPort;
}

void GpuStageHandler::panStage(int x, int y) {
    _root->setPosition(x, y);
    _view->setPosition(x, y);
}

void GpuStageHandler::panStageTo(const display::DisplayObject& target) {
    const double keyboard = _nativeStage->softKeyboardRect().height();
    const double room = _nativeStage->stageHeight() - keyboard - target.boundsIn(nullptr).height();
    // On a stage 800 high, a keyboard of 300 and a target of 100 leave a room of 400 and move both
    // views up by 200. With the keyboard closed they return to 0.
    const int offset = keyboard > 0 ? -(toInt(room) >> 1) : 0;
    _root->setY(offset);
    _view->setY(offset);
}

void GpuStageHandler::onFrame() {
    bool holds3D = false;
    // Requests are taken out first, so a callback that asks for another picture is served in the
    // next frame and does not change the list being walked.
    const auto requests = std::exchange(_requests, {});
    for (const Layers layers : {Both, Only2D, Only3D}) {
        if (!requests[layers].empty()) {
            takePicture(layers, requests[layers]);
            // `Only3D` comes last in the loop and draws no 2D, so its 3D image can be kept for
            // this frame. After the other pictures the 3D layer is drawn afresh, so the module may
            // tick twice in one frame.
            holds3D = layers == Only3D;
        }
    }
    if (!holds3D)
        render3D();
    render2D();
}

void GpuStageHandler::render3D() {
    _context->clear();
    // A module that throws in every frame must not freeze the interface through which the user leaves it.
    guarded([] {
        // The reference keeps the module alive while `pre_tick` runs, which may dispose it; `tick`
        // is then skipped.
        const auto module = ref(ApplicationModule::instance());
        if (!module || !ApplicationScreen::IS_ACTIVE())
            return;
        module->pre_tick();
        if (!module->isDisposed())
            module->tick();
    });
}

void GpuStageHandler::render2D() {
    _stage2D->nextFrame();
}

void GpuStageHandler::takePicture(Layers layers, const std::vector<Picture>& callbacks) {
    using runtime::Window;
    // In the order of `Layers`, whose values are the index.
    constexpr std::array Contents{Window::Both2DAnd3D, Window::Only2D, Window::Only3D};

    // Posted before the drawing, so that listeners can still change what the picture shows.
    NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_SCREENSHOT_START);
    if (layers != Only2D)
        render3D();
    if (layers != Only3D)
        render2D();
    const QImage picture = _nativeStage->window().capture(Contents[layers]);
    // A callback that fails stops neither the others nor the closing notification.
    for (const Picture& callback : callbacks)
        guarded([&] { callback(picture); });
    NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_SCREENSHOT_END);
}

} // namespace lm
