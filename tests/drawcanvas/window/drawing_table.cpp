// The periodic table with the drawing canvas laid over it, as the drawing tools will lay it: a program for walks that
// draw on it with a real mouse. The brush is a translucent red.

#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/draw_canvas.h"
#include "entry/main_entry.h"
#include "foundation/designpatterns/notification_center.h"
#include "model/records/screen_data.h"
#include "periodic_table/revediza_varez_module.h"
#include "platform/display/gpu_stage.h"
#include "shell/modules/application_module.h"
#include "shell/modules/module_class.h"
#include "shell/stage/gpu_stage_handler.h"

namespace lm {
namespace {

class DrawingTableMain final : public Main {
public:
    DrawingTableMain() {
        GpuStageHandler::GPU_STAGE_PROFILES = {"baselineConstrained"};
        ScreenData::APPLICATION()->menuItemsController = nullptr;
        const auto table = make<ModuleInfo>();
        table->type = moduleClass<kelvorn::RevedizaVarezModule>();
        table->id = "com.brannix.lumetras.RevedizaVarez";
        table->name = table->description = "RevedizaVarez";
        table->version = "1.2.01";
        table->extension = "";
        table->isDefaultApp = true;
        setMainModuleInfo(table);
    }

protected:
    void construct() override {
        Main::construct();
        // The canvas can't be laid during construction, as the splash may still be up and the
        // module not yet made. The timer asks again every 200 ms until layCanvasOver finds
        // everything in place.
        _wait = every(200ms, &DrawingTableMain::layCanvasOver);
    }
    void onDispose() override {
        // The program may end before the timer has laid a canvas, hence the test. The canvas
        // leaves its parent before it is disposed, and DISPOSE_ALL goes out before the base class
        // takes down the rest.
        if (_canvas) {
            _canvas->removeFromParent();
            _canvas->dispose();
            NotificationCenter::dispatchEvent({}, drawcanvas::DrawCanvasNotificationType::DISPOSE_ALL);
        }
        Main::onDispose();
    }

private:
    void layCanvasOver() {
        auto* stage = display::GpuStage::current();
        // A canvas that already exists ends the attempt too, so a second one can't be laid. The
        // other conditions wait for the splash to go, the module to exist and a stage to be there
        // to hold the canvas.
        if (_canvas || splash() || !ApplicationModule::instance() || !stage)
            return;
        _wait.cancel();
        _canvas = stage->addChild(make<drawcanvas::DrawCanvas>());
        _canvas->hideBackground();
        _canvas->action()->setColor(0xFF0000, 0.5);
        _canvas->action()->setBrushSize(8);
    }

    Ref<drawcanvas::DrawCanvas> _canvas;
    Timer _wait;
};

} // namespace
} // namespace lm

int main(int argc, char** argv) {
    return lm::runProgram(argc, argv, [] { return lm::Ref<lm::Main>(lm::make<lm::DrawingTableMain>()); });
}
