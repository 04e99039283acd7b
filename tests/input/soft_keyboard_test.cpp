/*
 * Checks how the interface makes room for an on-screen keyboard, and how a command opens the
 * system's own one. The fixture gives its sprites to the shared handler; a focused field and a
 * keyboard rectangle then set both sprites moving. The last test reads the fake process list that
 * the command fills.
 */
#include "foundation/globals/shell_state.h"
#include "input/keys/cmd_open_system_softkeyboard.h"
#include "input/keys/softkeyboard_handler.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "support/fake_machine.h"
#include "support/harness.h"

namespace lm {
namespace {

class SoftKeyboard : public test::Harness {
public:
    SoftKeyboard() {
        resize(800, 1000);
        shellState().root = root;
        SoftkeyboardHandler::getInstance().view3D = view3D;
        SoftkeyboardHandler::getInstance().init();
    }

    void openFor(double y, double height) {
        field->setY(y);
        field->setHeight(height);
        nativeStage().setFocus(field.get());
        window().setSoftKeyboardRect({0, 600, 800, 400});
    }

    Ref<display::Sprite> root = show(make<display::Sprite>());
    Ref<display::Quad> field = root->addChild(make<display::Quad>(100, 50));
    Ref<display::Sprite> view3D = nativeStage().addChild(make<display::Sprite>());
};

TEST_F(SoftKeyboard, CentresTheFieldWithoutLiftingTheInterfaceOffTheKeyboard) {
    const struct {
        double y, height, pan;
    } cases[] = {{200, 50, 0}, {400, 50, -125}, {700, 50, -400}, {150, 700, -150}};
    // The keyboard leaves 600 px, whose middle is 300. A field at 400 has its centre at 425 and
    // pans by 300 - 425 = -125. At 200 the sum is +75, which is held at 0; at 700 it is -425, held
    // at the keyboard's height of 400. The tall field would pan by -200 but stops at -150, where
    // its top meets the stage's.
    for (const auto& [y, height, pan] : cases) {
        openFor(y, height);
        advance(1s);
        EXPECT_EQ(root->y(), pan) << y;
        EXPECT_EQ(view3D->y(), pan) << y;
        window().setSoftKeyboardRect({});
    }
}

TEST_F(SoftKeyboard, GoesHomeAtOnceWhenItClosesOrTheFocusIsLost) {
    openFor(700, 50);
    advance(450ms);
    ASSERT_LT(root->y(), 0);
    window().setSoftKeyboardRect({});
    EXPECT_EQ(root->y(), 0);
    // A pan still running after the close would show up within this second.
    advance(1s);
    EXPECT_EQ(root->y(), 0);

    openFor(700, 50);
    advance(1s);
    nativeStage().setFocus(nullptr);
    advance(200ms);
    EXPECT_EQ(root->y(), 0);
}

TEST_F(SoftKeyboard, TheSystemKeyboardOpensThroughEachSystemsScript) {
    auto& started = test::fakeProcesses();
    const auto command = make<CMDOpenSystemSoftkeyboard>();
    runtime::device().os = "Windows 10";
    command->execute();
    EXPECT_TRUE(started.empty()) << "there is no interpreter";

    command->commandInterpreter = command->scriptRunner = storagePath("interpreter");
    runtime::writeFile(command->scriptRunner, "");
    const QString script = storagePath("tools/keyboard.cmd");
    command->execute();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->command.program, script);
    EXPECT_EQ(runtime::tryReadText(script), "C:\\Windows\\System32\\osk.exe");
    started[0]->dispatch(runtime::Process::OUTPUT, "> osk.exe");
    advance(1s);
    EXPECT_TRUE(started[0]->wasKilled);

    // A script that already exists is run as it stands and not written again.
    runtime::writeFile(script, "mine");
    command->execute();
    EXPECT_EQ(runtime::tryReadText(script), "mine");

    runtime::device().os = "Mac OS 13.2";
    command->execute();
    EXPECT_EQ(started.back()->command.arguments, QStringList{runtime::installationPath("tools/keyboard.applescript")});
}

} // namespace
} // namespace lm
