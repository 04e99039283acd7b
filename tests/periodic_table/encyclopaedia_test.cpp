/*
 * Drives the tab that shows web pages beside the table, once with a web view that only notes
 * addresses and once with real pages from a server inside the test. The fixture opens the table as
 * on a tablet and then looks up the tab and its native view afresh at each call. Time moves only
 * as the tests advance it, so the order of tapping, swapping in a view or address, and advancing
 * decides what gets loaded.
 */
#include "table_harness.h"

#include "controls/text/lm_label.h"
#include "periodic_table/view/logo_panel.h"
#include "periodic_table/view/side/panel_controls.h"
#include "periodic_table/view/side/stelk_web_view.h"
#include "periodic_table/view/side/wikipedia_tab.h"
#include "platform/display/image.h"
#include "platform/runtime/device.h"
#include "platform/runtime/web_view.h"
#include "platform/runtime/window/application.h"
#include "support/fake_machine.h"
#include "support/test_server.h"

namespace lm::kelvorn {
namespace {

using testing::ElementsAre;

// The web engine needs this before the test program makes its application.
[[maybe_unused]] const bool isQtPrepared = (runtime::Application::prepareQt(), true);

/// A machine without a network: it notes what is asked for, and every load fails.
class OfflineWebView : public runtime::WebView {
public:
    void loadUrl(const QString& url) override {
        // Noted before the base class handles it, so repeated requests stay in the list, in the
        // order they were made.
        asked << url;
        WebView::loadUrl(url);
    }

    QStringList asked;
};

class Encyclopaedia : public TableHarness {
public:
    void openOnTablet() {
        // Set before the table opens, so that the version is already in place while the table is
        // built.
        runtime::device().version = "AND 6,4";
        open();
    }

    WikipediaTab& tab() { return *test::find<WikipediaTab>(ui()); }
    runtime::WebView& page() { return *test::find<StelkWebView>(ui())->nativeView(); }
    bool isPageLive() { return page().isOnStage() && !page().viewPort().isEmpty(); }
};

TEST_F(Encyclopaedia, AsksForTheMobilePageOfTheSelectionAndTriesAgainAfterAFailure) {
    const auto offline = make<OfflineWebView>();
    openOnTablet();
    // The lambda holds its own reference to the same view, so the test can read what the table
    // asked of it.
    runtime::webViewFactory() = [offline] { return offline; };

    tapTab("TAB_WIKIPEDIA");
    advance(400ms);
    // Escape comes 400 ms after the tap, before any address has been asked for; an early close
    // must cost no request.
    press(Key::Escape);
    rest();
    EXPECT_THAT(offline->asked, testing::IsEmpty());

    openTab("TAB_WIKIPEDIA");
    EXPECT_FALSE(test::find<LogoPanel>(ui()));
    EXPECT_FALSE(isPageLive());
    click(test::findAll<BlankButton>(ui()).back());
    rest();
    EXPECT_TRUE(test::find<LogoPanel>(ui()));

    openInfo("Fe");
    // The second click on the same label must ask again, because the first load failed: iron
    // stands twice in the list below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        click(test::find<LMLabel>(ui().infoPanel()));
        rest();
        EXPECT_THAT(openPanels(), ElementsAre("info", "side"));
        press(Key::Escape);
        rest();
    }
    EXPECT_THAT(offline->asked,
                ElementsAre("https://en.m.wikipedia.org/wiki/Periodic_table", "https://en.m.wikipedia.org/wiki/Iron",
                            "https://en.m.wikipedia.org/wiki/Iron"));
    EXPECT_THAT(test::fakeDesktop().openedUrls, testing::IsEmpty());
}

TEST_F(Encyclopaedia, ShowsARealPageOnlyAtRestAndSendsItsLinksToTheBrowser) {
    test::TestServer server;
    server.answer("/table", {.body = "<body bgcolor=#00ff00><script>onload = () => setTimeout(() => location = "
                                     "'/iron', 100)</script>",
                             .contentType = "text/html"});
    openOnTablet();
    window().setVisible(true);
    tapTab("TAB_WIKIPEDIA");
    // Replaced after the tap but before time advances, so the load that follows already takes the
    // server's address.
    tab().tableLink = server.url("/table");
    advance(600ms);

    // A reference, so the wait below sees addresses that are added later.
    const QStringList& opened = test::fakeDesktop().openedUrls;
    ASSERT_TRUE(waitUntil([&] { return isPageLive() && !opened.isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return test::colorOf(page().snapshot(), 100, 100) == 0x00FF00; }));
    EXPECT_EQ(page().viewPort(), test::find<StelkWebView>(ui())->childAt(0)->boundsIn(nullptr));
    click(test::findAll<BlankButton>(ui()).front());
    // The page's own script goes first, 100 ms after its load, and the button's link follows.
    EXPECT_THAT(opened, ElementsAre(server.url("/iron"), server.url("/table")));

    // While the layout moves the live page is off, yet its colour is still seen: 0x80FF80 is the
    // page's green mixed half and half with white.
    resize(1200, 700);
    advanceFrames(2);
    EXPECT_FALSE(isPageLive());
    EXPECT_THAT(colorAt({600, 400}), test::IsColor(0x80FF80));
    saveShot("encyclopaedia");
    advance(600ms);
    EXPECT_TRUE(isPageLive());

    // Taken before the tab changes, so that the very view that was live can be asked whether it
    // left the stage.
    const auto& parked = page();
    openTab("TAB_INFO");
    EXPECT_FALSE(parked.isOnStage());
    openTab("TAB_WIKIPEDIA");
    EXPECT_TRUE(isPageLive());
    // One request in all: coming back to the tab shows the page without loading it again.
    EXPECT_EQ(std::ranges::count(server.requests(), "/table", &test::TestServer::Request::path), 1);
}

} // namespace
} // namespace lm::kelvorn

// The web engine frees some of its own objects through the wrong type when a page closes.
extern "C" const char* __asan_default_options() {
    // The sanitizer's runtime calls this by its C name at start, so it must stay outside the
    // namespaces; the check is off for the whole program.
    return "new_delete_type_mismatch=0";
}
