/*
 * Checks what the program concludes about the machine it runs on, and the services that depend on
 * it. Each test plants a system description, screen or window size in the runtime's device record
 * and then asks the helpers. The encoder, chmod and log tests work with real files under the
 * harness's storage path, and chmod has to be waited for. Answers about the resolution class are
 * kept from the first question, so there the order of calls matters.
 */
#include "foundation/util/system.h"

#include "foundation/globals/globals.h"
#include "foundation/globals/session.h"
#include "foundation/util/stage_util.h"
#include "foundation/util/tools.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "support/harness.h"

namespace lm {
namespace {

struct Systems : test::Harness {
    // The code goes to the front of the version text; it alone separates the two Linux rows in the
    // test below, since neither system name says mobile.
    static void runOn(const QString& os, const QString& code) {
        runtime::device().os = os;
        runtime::device().version = code + " 6.4";
    }

    // Joins the short system name and the names of the questions answered with yes, so one
    // comparison also catches an answer that is wrongly true.
    static std::string answers() {
        const std::pair<const char*, bool> tests[] = {
            {"mac", System::isMac()},       {"windows", System::isWindows()}, {"linux", System::isLinux()},
            {"tablet", System::isTablet()}, {"phone", System::isPhone()},     {"desktop", System::isDesktop()},
            {"mobile", System::isMobile()},
        };
        std::string text = System::OS().toStdString() + ':';
        for (const auto& [name, holds] : tests)
            if (holds)
                text += std::string(" ") + name;
        return text;
    }
};

TEST_F(Systems, EverySystemIsEitherDesktopOrMobile) {
    const std::array<const char*, 3> cases[] = {
        {"Linux 6.1.0", "LNX", "lin: linux desktop"},
        {"Linux 4.4", "AND", "lin: linux tablet phone mobile"},
        {"Windows 10", "WIN", "win: windows desktop"},
        {"Windows Mobile 6", "WIN", "win: tablet phone mobile"},
        {"iPhone OS 9 iPad3,1", "IOS", "ios: tablet phone mobile"},
        {"Mac OS 13.2", "MAC", "mac: mac desktop"},
    };
    for (const auto& [os, code, expected] : cases) {
        runOn(os, code);
        EXPECT_EQ(answers(), expected);
    }
    // The Mac of the last row is still set. Simulating mobile takes away its mac and desktop
    // answers but leaves the system name as it was.
    session().simulateMobile = true;
    EXPECT_EQ(answers(), "mac: tablet mobile");
    EXPECT_EQ(Tools::LAME(), "");
}

TEST_F(Systems, TheFormFactorFollowsTheWindow) {
    runtime::device().screenResolution = {1920, 1080};
    runtime::device().screenDpi = 96;
    // 701 on both sides is a tablet, while 900x700 is a phone: the longer side does not make up
    // for a shorter one of 700.
    resize(701, 701);
    EXPECT_EQ(MobileUtil::formFactor(), "tablet");
    resize(900, 700);
    EXPECT_EQ(MobileUtil::formFactor(), "phone");
    // The mobile width is a separate question. The same 700 and 900 give no when the window is
    // wide and yes when it is upright.
    EXPECT_FALSE(MobileUtil::IS_MOBILE_WIDTH());
    resize(700, 900);
    EXPECT_TRUE(MobileUtil::IS_MOBILE_WIDTH());
}

TEST_F(Systems, TheResolutionClassIsFixedAtTheFirstQuestion) {
    // 1728 and 2304 are 3 and 4 times 576, so the diagonal is 5 * 576 = 2880 pixels, and 2880 /
    // 180 = 16.
    runtime::device().screenResolution = {1728, 2304};
    runtime::device().screenDpi = 180; // 16 inches, so the factor is exactly 720.
    EXPECT_TRUE(MobileUtil::isStandardResolution());
    // The density changes after the first answer, and the class must not follow it.
    runtime::device().screenDpi = 400;
    EXPECT_FALSE(MobileUtil::isHighResolution());
}

TEST_F(Systems, HighDensityComesFromTheTexturesOrTheModel) {
    runtime::device().screenResolution = {1536, 2048};
    runOn("iPhone OS 9 iPad3,1", "IOS");
    EXPECT_TRUE(MobileUtil::isRetina());
    // Only the model number changes here, the resolution stays, so the model decides until the
    // texture scale does.
    runOn("iPhone OS 9 iPad2,1", "IOS");
    EXPECT_FALSE(MobileUtil::isRetina());
    globals().textureScale = 2;
    EXPECT_TRUE(MobileUtil::isRetina());
    EXPECT_FALSE(MobileUtil::isMacRetina());
}

TEST_F(Systems, TheShippedEncoderIsExecutableAtOnceAndDeletedAtTheEnd) {
    runOn("Mac OS 13.2", "MAC");
    runtime::folders().installation = storagePath("installation");
    // Without the shipped file the answer is empty. That answer is not kept, since the same call
    // succeeds once the file exists.
    EXPECT_EQ(Tools::LAME(), "");
    runtime::writeFile(runtime::installationPath("tools/Mac_Lame"), "encoder");

    const QString encoder = Tools::LAME();

    EXPECT_EQ(encoder, storagePath("tools/lame.bin"));
    // No waiting comes before this check: the copy must be runnable as soon as its path is
    // returned.
    EXPECT_TRUE(QFileInfo(encoder).isExecutable());
    EXPECT_EQ(runtime::readFile(encoder), "encoder");
    Tools::cleanUp();
    EXPECT_FALSE(runtime::exists(encoder));
}

TEST_F(Systems, OnLinuxTheEncoderIsTheInstalledOneAndIsNeverDeleted) {
    runOn("Linux 6.1.0", "LNX");
    const QString installed = storagePath("bin/lame");
    runtime::writeFile(installed, "encoder", runtime::FileAccess::Executable);
    const QByteArray searchPath = qgetenv("PATH");
    // The encoder is looked up on the search path, so a directory with a stand-alone executable is
    // enough to have it found.
    qputenv("PATH", storagePath("bin").toUtf8());
    EXPECT_EQ(Tools::LAME(), installed);
    // The variable belongs to the whole process. EXPECT_EQ does not leave the test when it fails,
    // so this line is reached either way.
    qputenv("PATH", searchPath);

    Tools::cleanUp();
    EXPECT_TRUE(runtime::exists(installed));
}

TEST_F(Systems, ChmodLogsFailuresOnly) {
    // The space and the quotes check that the name reaches the command as one argument.
    const QString file = storagePath("a 'tool'");
    const QString log = storagePath("log/log.txt");
    runtime::writeFile(file, "");
    FileUtil::chmod(file, "+x");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).isExecutable(); }));

    FileUtil::chmod(storagePath("missing"), "+x");
    ASSERT_TRUE(waitUntil([&] { return runtime::exists(log); }));
    // One line for two calls: the successful one wrote nothing.
    EXPECT_EQ(runtime::readFile(log).count('\n'), 1);
    EXPECT_TRUE(runtime::readFile(log).contains("missing ended with exit code 1"));
}

TEST_F(Systems, StageParametersNeedInit) {
    StageUtil::STAGE = &nativeStage();
    EXPECT_THROW(StageUtil::getRootContainer(), Error);

    StageUtil::init(nativeStage(), Value::map({{"debug", "false"}, {"level", "0"}}));

    // The text "false" becomes a boolean and wins over the default, whereas "0" stays text. The
    // default serves for absent names only.
    EXPECT_EQ(StageUtil::getStageParam("debug", true), Value(false));
    EXPECT_EQ(StageUtil::getStageParam("level"), Value("0"));
    EXPECT_EQ(StageUtil::getStageParam("absent", 3), Value(3));
}

} // namespace
} // namespace lm
