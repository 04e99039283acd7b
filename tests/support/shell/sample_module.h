/*
 * Gives shell tests a complete module that they can start, count in, save and load. `init` builds
 * the scene and the button; from then on each press goes through `countUp` to `setCount`, which
 * changes the count, the unsaved flag and the label together. `serialize` and `deserialize` carry
 * the count alone, while the camera comes from the settings in the project file. Those are applied
 * both in `init` and in `onLoadedProject`, because either may come first.
 */
#pragma once

#include "controls/buttons/small_buttons.h"
#include "model/records/project_file.h"
#include "platform/codec/amf3.h"
#include "platform/engine/light.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"
#include "shell/initializer.h"
#include "shell/modules/application_module.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::test {

/// A small but whole module: two initializers, three cubes in a row (red, textured green, blue), and a button that
/// counts. The count is its project, and counting makes unsaved work.
class SampleModule : public ApplicationModule {
public:
    // `LoadedSample` hides this with "2.0", so the version tells which of the two classes is
    // meant.
    static constexpr const char* VERSION = "1.0";
    // Has to stay within the distances from 30 to 400 that `buildScene` sets as limits.
    static constexpr double CameraDistance = 100;

    SampleModule() {
        addInitializer(make<Step>("At once", 0ms));
        addInitializer(make<Step>("Slowly", 100ms));
    }

    void countUp() { setCount(count + 1, true); }

    void tick() override { View3DManager::render(); }
    void restart() override { setCount(0, false); }
    void destroy() override { disposeAndClear(cubes); }
    bool needsSaveBeforeExit() const override { return hasChanges; }

    Ref<SerializedObject> serialize() override {
        const auto state = make<SerializedObject>();
        state->data = codec::encodeAmf3(Value::map({{"count", count}}));
        return state;
    }

    void deserialize(const Ref<SerializedObject>& state) override {
        // A count that was just read equals the stored one, so it is no unsaved work.
        setCount(codec::decodeAmf3(state->bytes())["count"].toInt(), false);
    }

    int count = 0;
    bool hasChanges = false;
    /// Both are null until the module has started.
    Ref<engine::Node> cubes;
    Ref<kit::Button> button;

protected:
    void init() override {
        buildScene();
        restoreCamera();
        // The label starts from `count`, not from 0: a project with the count 3 that was read
        // before this point found no button to update.
        button = ui->addChild(make<SmallYellowButton>(QString::number(count)));
        button->setPosition(40, 120);
        button->on(kit::Button::TRIGGERED, this, &SampleModule::countUp);
    }

    void onLoadedProject() override {
        restoreCamera();
        ApplicationModule::onLoadedProject();
    }

    void markAsSaved() override { hasChanges = false; }

private:
    class Step final : public ModuleInitializer {
    public:
        Step(const QString& name, Millis duration) : ModuleInitializer(name), _duration(duration) {}

    private:
        // Without a duration the step completes inside this call. Otherwise it reports half its
        // progress and completes from the `after` callback, 100 ms later for "Slowly".
        void init() override {
            if (_duration == 0ms)
                return completeWithSuccess();
            setProgress(0.5);
            after(_duration, &Initializer::completeWithSuccess);
        }

        Millis _duration;
    };

    void buildScene() {
        QImage green(8, 8, QImage::Format_RGB32);
        green.fill(0xFF00C000);
        const Ref<engine::Material> materials[] = {make<engine::ColorMaterial>(0xC00000),
                                                   make<engine::TextureMaterial>(make<engine::Texture>(green)),
                                                   make<engine::ColorMaterial>(0x0000C0)};
        const auto shape = make<engine::CubeGeometry>(engine::CubeShape{20, 20, 20});
        cubes = make<engine::Node>();
        for (const auto& material : materials) {
            const auto cube = make<engine::Mesh>(shape, material);
            // The number of cubes already added gives the place: 0, 1 and 2 lead to x = -30, 0 and
            // 30, which leaves gaps of 10 between cubes 20 wide. The cast comes before the
            // subtraction, so that the first one is -1 even where sizes are unsigned.
            cube->setX(30.0 * (static_cast<double>(cubes->children().size()) - 1));
            cubes->addChild(cube);
        }
        view->scene()->addChild(cubes);
        cameraController()->setMinDistance(30);
        cameraController()->setMaxDistance(400);
        cameraController()->lookTo({}, 180, 0, CameraDistance);
        cameraController()->update(false);
    }

    /// A project may arrive before the scene is built, or after.
    void restoreCamera() {
        // Without stored settings the camera stays where it is.
        if (!projectFile()->cameraSettings.isEmpty())
            cameraController()->deserialize(projectFile()->cameraSettings);
    }

    // May run before `init`, when there is no button yet; the value is then only kept.
    void setCount(int value, bool isUnsaved) {
        count = value;
        hasChanges = isUnsaved;
        if (button)
            button->setLabel(QString::number(count));
    }
};

} // namespace lm::test
