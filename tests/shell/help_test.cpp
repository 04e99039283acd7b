#include "dialogs/feedback/busy_indicator.h"
#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "input/accessibility/accessibility.h"
#include "input/virtual_mouse/virtual_mouse_controller.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/user.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/web_view.h"
#include "services/lang/term.h"
#include "shell/help/help_html.h"
#include "shell/help/help_panel.h"
#include "shell/hosting_harness.h"
#include "support/fake_machine.h"

namespace lm::test {
namespace {

using namespace testing;

class HelpKey : public HostingHarness {
public:
    /// What F1 opens.
    QString pressF1() {
        press(Key::F1);
        return opened();
    }
    /// What was opened since the last look.
    static QString opened() {
        return (std::exchange(fakeDesktop().openedUrls, {}) + std::exchange(fakeDesktop().openedFiles, {})).join(' ');
    }
};

TEST_F(HelpKey, OfflineItOpensAPdfInTheUsersLanguage) {
    for (const QString language : {"en", "de", "es", "pt-br"}) {
        User::getInstance().setLanguageByAbbreviation(language);
        EXPECT_EQ(pressF1(), storagePath("help/help_" + QString(language).replace('-', '_') + ".pdf"));
    }
    open();
    EXPECT_EQ(pressF1(), storagePath("help/help_pt_br.pdf"));
    runtime::writeFile(storagePath("help/org.example.sample_pt_br.pdf"), "%PDF");
    EXPECT_EQ(pressF1(), storagePath("help/org.example.sample_pt_br.pdf"));
    runtime::removePath(storagePath("help"));
    EXPECT_EQ(pressF1(), "");
    EXPECT_TRUE(
        dialogText().startsWith("A ajuda não pode ser exibida: o arquivo " + storagePath("help/help_pt_br.pdf")));
}

TEST_F(HelpKey, HelpTheReaderAndThePointerStayWithinReachOfEveryDialogAndOverlay) {
    QStringList beneath;
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, Owner::none(),
                     [&](const display::KeyboardEvent& event) { beneath << QString::number(int(event.key)); });
    const std::pair<const char*, std::function<void()>> covers[] = {
        {"a question", [] { Modal::confirm("Save?", {}); }},
        {"the busy overlay", [] { BusyIndicator::show(); }},
        {"the busy overlay over a question",
         [] {
             Modal::confirm("Save?", {});
             BusyIndicator::show();
         }},
    };
    for (const auto& [name, cover] : covers) {
        SCOPED_TRACE(name);
        cover();
        settle();
        EXPECT_EQ(pressF1(), storagePath("help/help_en.pdf"));
        press(Key::F10);
        EXPECT_TRUE(Accessibility::SPEECH_ENABLED());
        press(Key::F10);
        EXPECT_FALSE(Accessibility::SPEECH_ENABLED());
        press(Key::F9);
        EXPECT_TRUE(VirtualMouseController::VIRTUALMOUSE_ENABLED());
        press(Key::F9);
        EXPECT_FALSE(VirtualMouseController::VIRTUALMOUSE_ENABLED());
        EXPECT_THAT(beneath, IsEmpty()) << "what stands beneath hears none of them";
        EXPECT_TRUE(Modal::current() || BusyIndicator::isOpen());
        BusyIndicator::hide();
        if (Modal::current())
            Modal::current()->close();
        settle();
    }
}

TEST_F(HelpKey, WhenNothingShowsThePdfItSaysSoInTheUsersLanguageAndNamesTheFile) {
    fakeDesktop().takes = false;
    for (const QString language : {"en", "de"}) {
        User::getInstance().setLanguageByAbbreviation(language);
        const QString file = storagePath("help/help_" + language + ".pdf");
        EXPECT_EQ(pressF1(), file);
        advance(10ms);
        EXPECT_TRUE(dialogText().startsWith(term("HELP_NOT_SHOWN_$", file)));
        EXPECT_TRUE(dialogText().startsWith(language == "en" ? "The help cannot" : "Die Hilfe kann"));
        press(Key::Enter);
    }
}

TEST_F(HelpKey, OnlineItOpensAWebPageAndNothingElse) {
    NetworkMonitor::stop();
    session().serviceReachable = true;
    EXPECT_EQ(pressF1(), storagePath("help/help_en.pdf")) << "no site is set";
    runtime::settings().siteUrl = "https://support.example";
    const auto sample = open().appInfo();
    EXPECT_EQ(pressF1(), "https://support.example");
    sample->helpURL = "https://sample.example/help";
    EXPECT_EQ(pressF1(), sample->helpURL);
    sample->helpURL = "file:///usr/bin/anything";
    EXPECT_EQ(pressF1(), "https://support.example");

    // With no browser to show the page, the offline help stands in, and says so when no viewer takes it either.
    fakeDesktop().takes = false;
    EXPECT_EQ(pressF1(), "https://support.example");
    advance(10ms);
    EXPECT_EQ(opened(), storagePath("help/help_en.pdf"));
    advance(10ms);
    EXPECT_TRUE(dialogText().contains("PDF"));
}

struct Browser final : runtime::WebView {
    void loadUrl(const QString& url) override {
        *journal << url;
        address = url;
        dispatch(COMPLETE);
    }
    QString location() const override { return address; }
    QString title() const override { return "About " + address.section('/', -1); }

    QString address;
};

struct Helpful final : SampleModule {
    void onHelpModusStart() override { *journal << "start"; }
    void onHelpModusEnd() override { *journal << "end"; }
};

using HelpMode = HostingHarness;

TEST_F(HelpMode, ShowsPagesInAPanelThatCanBeDraggedAndClosed) {
    const auto browser = make<Browser>();
    runtime::webViewFactory() = [browser] { return browser; };
    Path::setDomainServices("https://service.example");
    const QString first = "https://service.example/help/sample/en/a.html",
                  second = QString(first).replace("a.h", "b.h");
    const auto camera = open<Helpful>().cameraController();

    HelpHTML::showHelp({"a.html"});
    HelpHTML::startHelpModus();
    EXPECT_FALSE(find<LMHelpClip2>(nativeStage()));
    HelpHTML::showHelp({"a.html"});
    HelpHTML::historyBack();
    HelpHTML::showHelp({"a.html"});
    HelpHTML::showHelp({"b.html", "c.html"});
    HelpHTML::historyBack();
    EXPECT_THAT(heard(), ElementsAre("start", first, "start", "start", second, first));

    const auto panel = find<LMHelpClip2>(nativeStage());
    EXPECT_THAT(visibleTexts(*panel), ElementsAre("About a.html"));
    const QRectF page = browser->viewPort();
    const QPointF grip = centreOf(*panel->hitAreaClip());
    mouseDown(grip);
    mouseMove(grip + QPointF(300, -500));
    advanceFrames();
    EXPECT_FALSE(browser->isOnStage());
    mouseUp(grip + QPointF(300, -500));
    EXPECT_TRUE(browser->isOnStage());
    EXPECT_EQ(browser->viewPort(), page.translated(300, 0));
    EXPECT_EQ(camera->panAngle(), 180);
    saveShot("help-mode");

    click(panel->btnClose());
    EXPECT_THAT(heard(), ElementsAre("end"));
    EXPECT_TRUE(!HelpHTML::isInHelpMode() && browser->isDisposed());
}

} // namespace
} // namespace lm::test
