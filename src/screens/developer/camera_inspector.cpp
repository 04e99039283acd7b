/*
 * Opens a utility window with a stage of its own and rewrites its one text field on each frame
 * with the values of the root 3D layer's camera. The window counts as open while inspectorStage is
 * set: init() fills it, and closing the window clears it after the event has ended.
 */
#include "screens/developer/camera_inspector.h"

#include "platform/codec/json.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "platform/display/text/text_field.h"
#include "platform/runtime/window/window.h"
#include "theme/lumetras_fonts.h"
#include "viewmanager/view_3d_manager.h"

namespace lm {
namespace {

constexpr int Side = 300;

Global<Ref<display::NativeStage>> inspectorStage;

} // namespace

void CameraInspector::init() {
    if (current())
        return;
    const auto window = make<runtime::Window>(runtime::Window::Kind::Utility);
    window->setTitle("Camera");
    window->setSize({Side, Side});
    inspectorStage = make<display::NativeStage>(window);
    inspectorStage->setColor(0xFFFFFF);
    const auto inspector = inspectorStage->addChild(make<CameraInspector>());
    // Not from within the window's own event, which the stage's end would pull away from under it.
    window->on(runtime::Window::CLOSED, inspector, [] { Clock::after(0ms, [] { disposeAndClear(*inspectorStage); }); });
    window->activate();
}

CameraInspector* CameraInspector::current() {
    // The cast relies on init() adding the inspector as the first child of this stage.
    return inspectorStage ? static_cast<CameraInspector*>(inspectorStage->childAt(0).get()) : nullptr;
}

CameraInspector::CameraInspector()
    : _field(addChild(make<display::TextField>(Side, Side, "", display::TextFormat{LumetrasFonts::arial, 12}))) {
    _field->setVerticalAlign(display::VerticalAlign::Top);
    on(ENTER_FRAME, this, &CameraInspector::refresh);
}

void CameraInspector::refresh() {
    const auto layer = View3DManager::rootLayer();
    // Without a 3D layer the field keeps its last text.
    if (!layer)
        return;
    const auto& camera = *layer->controller();
    const auto interest = camera.interest()->position();
    const Value focus =
        Value::map({{"tilt", camera.tiltAngle()},
                    {"pan", camera.panAngle()},
                    {"distance", camera.distance()},
                    {"interest", Value::map({{"x", interest.x}, {"y", interest.y}, {"z", interest.z}})}});
    // Single quotes enclose the value because the JSON text inside has double quotes of its own.
    _field->setText("focus='" + codec::jsonText(focus) + '\'');
}

} // namespace lm
