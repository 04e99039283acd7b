#pragma once

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/display/gpu_stage.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "projects/project_handler.h"
#include "services/kiln_zephyr_wrappers/main_window.h"
#include "services/lang/message.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm::test {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

/// The sample module, with ways to make it misbehave.
class FickleModule : public SampleModule {
public:
    Ref<SerializedObject> serialize() override {
        auto state = SampleModule::serialize();
        onSerialize(state);
        return state;
    }
    void deserialize(const Ref<SerializedObject>& state) override {
        onDeserialize();
        SampleModule::deserialize(state);
    }
    Ref<AbstractProjectFileRestorer> restoreHandler() override { return restorer; }

    std::function<void(const Ref<SerializedObject>&)> onSerialize = [](const auto&) {};
    std::function<void()> onDeserialize = [] {};
    Ref<AbstractProjectFileRestorer> restorer;
};

/// How many of the picture's pixels have that colour, give or take what JPEG does to it.
inline int pixelsOf(const QImage& image, Rgb color) {
    const auto matcher = IsColor(color, 8);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += matcher.Matches(colorOf(image, x, y));
    return count;
}

/// The platform edition, with the sample module listed under two file types.
class ProjectFixture : public ShellHarness {
public:
    void openSample() {
        const auto other = describe(moduleClass<FickleModule>());
        other->id += ".other";
        other->name = "Other";
        other->extension = "oth";
        other->fileTypeId = 8;
        moduleCatalog().modules = {describe(moduleClass<FickleModule>()), other};
        openModule(moduleCatalog().modules.front());
        settle();
    }
    void startOffline() {
        startPlatform();
        User::setUserProfile(Value::map({{"user_id", 4}, {"first_name", "Ada"}, {"last_name", "King"}}));
        openSample();
    }

    static FickleModule& sample() { return module<FickleModule>(); }
    static ProjectFile& project() { return *sample().projectFile(); }
    /// Makes unsaved work, which `content` tells apart.
    static void edit(int content) {
        sample().count = content - 1;
        sample().countUp();
    }
    static int content() { return sample().count; }
    static double cameraAngle() { return sample().cameraController()->panAngle(); }
    static void turnCameraTo(double angle) {
        sample().cameraController()->setPanAngle(angle);
        sample().cameraController()->update(false);
    }

    /// A callback that leaves its name in `calls`.
    Callback<> note(const QString& name) {
        return {Owner::none(), [this, name] { calls << name; }};
    }
    /// Waits for the next of them.
    QString outcome() {
        EXPECT_TRUE(waitUntil([&] { return !calls.isEmpty(); }));
        return std::exchange(calls, {}).join(' ');
    }

    void answer(const QString& label) {
        ASSERT_TRUE(waitUntil([&] { return findButton(stage(), label) && !BusyIndicator::isOpen(); }))
            << label.toStdString();
        advance(500ms);
        click(findButton(stage(), label));
        advance(20ms);
    }
    void enterName(const QString& name) {
        advance(500ms);
        type(name);
        press(Key::Enter);
    }
    /// Closes every dialog that is open by its OK button, and answers their messages.
    QStringList takeAlerts() {
        QStringList messages;
        while (Modal::current() && messages.size() < 5) {
            messages << visibleTexts(*Modal::current()).value(0);
            answer("OK");
        }
        return messages;
    }
    bool isIdle() {
        settle();
        return !BusyIndicator::isOpen() && !Modal::current();
    }

    /// Saves the project to a new file on the desktop, and answers its path.
    QString saveFile(const QString& name) {
        const QString path = runtime::desktopPath(name);
        fakeDesktop().choices = {path};
        ProjectHandler::saveLocalAs(sample().projectFile(), saved, failed, cancelled);
        EXPECT_EQ(outcome(), "saved");
        return path;
    }
    QString openFile(const QString& path) {
        ProjectHandler::openFile(path, opened, failed);
        return outcome();
    }

    QStringList calls;
    const Callback<> saved = note("saved"), opened = note("opened"), failed = note("failed"),
                     cancelled = note("cancelled");
};

} // namespace lm::test
