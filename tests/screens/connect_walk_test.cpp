#include "html_panel/webview.h"
#include "lists/share/share_panel.h"
#include "model/records/lm_file.h"
#include "model/records/screen_data.h"
#include "platform/core/frames.h"
#include "platform/runtime/window/application.h"
#include "screens/platform_fixture.h"
#include "shell/navigation/screen_manager.h"

#include <QPainter>

namespace lm::test {
namespace {

// The web engine needs this before Qt starts.
[[maybe_unused]] const bool isQtPrepared = (runtime::Application::prepareQt(), true);

struct ConnectWalk : PlatformFixture {
    /// The connect area's page once it is ready.
    Ref<Webview> page() {
        Ref<Webview> found;
        EXPECT_TRUE(waitUntil([&] {
            found = find<Webview>(stage());
            return found && found->isReady();
        }));
        return found;
    }
    /// Clicks the page's first link whose address contains the text, as the user would.
    static void follow(const Ref<Webview>& view, const QString& href) {
        view->runPageScript(QString("document.querySelector('a[href*=\"%1\"]').click()").arg(href));
    }
};

TEST_F(ConnectWalk, AFileLinkOfTheConnectAreaOpensTheProjectAndTheSharePageClosesItself) {
    startOnline();
    logInAsAda();
    openModuleByTile();
    click(findButton(stage(), "0"));
    saveToCloud("Orbits");
    const int normalRate = int(frames().rate());

    click(bar().btnBack());
    ASSERT_TRUE(awaitPage("apps"));
    // As the menu bar's Wall button does, for a user who may see the connect area.
    ScreenManager::getInstance().setScreen(ScreenData::CONNECT());
    ASSERT_TRUE(awaitPage("connect"));
    const auto area = page();
    ASSERT_TRUE(area);
    EXPECT_EQ(frames().rate(), 4) << "the web view draws itself";
    if (const QString folder = qEnvironmentVariable("LUMETRAS_SHOTS"); !folder.isEmpty()) {
        // The window's capture paints no native view: the page goes over it where it lies.
        QImage shot = capture();
        // The page's own header is navy.
        ASSERT_TRUE(waitUntil([&] {
            advanceFrames();
            const QImage picture = area->pagePicture();
            return !picture.isNull() && qGray(picture.pixel(5, 5)) < 128;
        }));
        QPainter(&shot).drawImage(area->webviewBounds().topLeft(), area->pagePicture());
        EXPECT_TRUE(QDir().mkpath(folder) && shot.save(folder + "/connect_area.png"));
    }
    follow(area, "openFile_");
    ASSERT_TRUE(waitUntil([] { return shown() == "application" && !BusyIndicator::isOpen(); }));
    EXPECT_EQ(int(frames().rate()), normalRate);
    settle();
    EXPECT_TRUE(waitUntil([this] { return findButton(stage(), "1") != nullptr; })) << "the project's count";

    // The share page, for the file that was saved.
    const auto file = make<LMFile>();
    file->id = 1;
    SharePanel::show({file});
    ASSERT_TRUE(waitUntil([] { return SharePanel::instance() && frames().rate() == 1; }));
    const auto sharing = find<Webview>(*SharePanel::instance());
    ASSERT_TRUE(sharing);
    follow(sharing, "closeConnect");
    ASSERT_TRUE(waitUntil([] { return SharePanel::instance() == nullptr; }));
    EXPECT_EQ(int(frames().rate()), normalRate);
}

} // namespace
} // namespace lm::test

// The web engine deletes one of its own objects through a base class that has no virtual destructor.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
