#include "dialogs/dialog_fixture.h"
#include "foundation/globals/path.h"
#include "html_panel/webview.h"
#include "lists/share/share_panel.h"
#include "model/records/lm_file.h"
#include "platform/core/errors.h"
#include "platform/core/frames.h"
#include "platform/display/quad.h"
#include "platform/runtime/web_view.h"
#include "services/lang/term.h"
#include "support/find.h"

namespace lm::test {
namespace {

using namespace testing;
using NC = NotificationCenter;

/// A web view that loads every page at once, or fails them all.
struct Page final : runtime::WebView {
    // The hook runs when the view really leaves the stage, not on a repeated call, and before the
    // base class records the change, so `isOnStage()` still answers true inside it.
    void setIsOnStage(bool isOnStage) override {
        if (!isOnStage && this->isOnStage() && whenParked)
            whenParked();
        WebView::setIsOnStage(isOnStage);
    }
    void loadUrl(const QString& url) override {
        loaded << url;
        // The outcome comes from a timer, so it does not arrive while the caller is still inside
        // `loadUrl`.
        after(0ms, [this] {
            if (fails)
                dispatch(LOAD_ERROR, "refused");
            else
                dispatch(COMPLETE);
        });
    }
    void loadString(const QString&, const QString&) override {}
    /// What the engine reports when the page goes somewhere of its own.
    void navigate(const QString& url) {
        runtime::LocationChangingEvent event(LOCATION_CHANGING, runtime::LocationChangingEvent::Cause::Page);
        event.setPayload(url);
        dispatchEvent(event);
    }

    QStringList loaded;
    bool fails = false;
    std::function<void()> whenParked;
};

struct Share : DialogFixture {
    Share() {
        Path::setDomainServices("http://127.0.0.1:9");
        // Each web view made through the factory is this same page, which lets a test inspect it
        // before and after the panel uses it.
        runtime::webViewFactory() = [this] { return page; };
        // The rate that the panel is expected to give back after a page has lowered it.
        frames().setRate(30);
    }

    static std::vector<Ref<LMFile>> files(std::initializer_list<int> ids) {
        std::vector<Ref<LMFile>> result;
        for (const int id : ids) {
            result.push_back(make<LMFile>());
            result.back()->id = id;
        }
        return result;
    }
    void action(const QString& text) { NC::dispatchEvent({}, NC::ON_HTML_ACTION_EVENT, text); }

    Ref<Page> page = make<Page>();
};

TEST_F(Share, SlidesUpLoadsThePageOfTheFilesAndDrawsOneFrameASecondWhileReady) {
    SharePanel::show(files({12, 34}));
    const auto panel = SharePanel::instance();
    ASSERT_NE(panel, nullptr);
    // A call while a panel is open is ignored: the page loaded below is still that of files 12 and
    // 34, not 56.
    SharePanel::show(files({56}));
    EXPECT_EQ(SharePanel::instance(), panel) << "one at a time";
    EXPECT_EQ(panel->y(), stage().stageHeight());

    ASSERT_TRUE(advanceUntil([&] { return !page->loaded.isEmpty(); }));
    // At the moment the page is asked for, the panel already stands at the top, so loading waited
    // for the slide to end.
    EXPECT_EQ(panel->y(), 0);
    EXPECT_TRUE(page->loaded.front().endsWith("?files=12,34"));
    EXPECT_TRUE(page->loaded.front().startsWith("http://127.0.0.1:9/connect/api/"));
    ASSERT_TRUE(advanceUntil([&] { return frames().rate() == 1; }));

    // The page says it is done: the panel gives the rate back, freezes and slides away, once.
    action("closeConnect");
    action("onRequestEnd");
    EXPECT_TRUE(panel->isClosing());
    EXPECT_EQ(frames().rate(), 30);
    ASSERT_TRUE(advanceUntil([&] { return SharePanel::instance() == nullptr; }));
    // The reference held by the test keeps the panel readable after the class has let go of it.
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(frames().rate(), 30);
}

TEST_F(Share, APageThatFailsToLoadIsReportedAndTheUserIsNotTrapped) {
    page->fails = true;
    SharePanel::show();
    ASSERT_TRUE(advanceUntil([&] { return !page->loaded.isEmpty(); }));
    // Without files the parameter is still there, but empty.
    EXPECT_TRUE(page->loaded.front().endsWith("?files="));
    ASSERT_TRUE(advanceUntil([&] { return SharePanel::instance() == nullptr; }));
    EXPECT_THAT(visibleTexts(stage()), Contains(term("SERVICE_CONNECTION_FAILED")));
    EXPECT_EQ(frames().rate(), 30) << "never lowered";
}

TEST_F(Share, APageReadyOnlyAfterTheCloseLeavesTheRateAlone) {
    SharePanel::show(files({1}));
    const auto panel = SharePanel::instance();
    // Closed while it still slides in, before the page is loaded.
    action("closeEditor");
    ASSERT_TRUE(advanceUntil([&] { return SharePanel::instance() == nullptr; }));
    // The extra second gives a page that becomes ready late the chance to lower the rate, which it
    // must not do now.
    advance(1s);
    EXPECT_EQ(frames().rate(), 30);
    // The panel is disposed by now, so a further notification must not stir it.
    action("other");
    EXPECT_TRUE(panel->isDisposed());
}

TEST_F(Share, ThePageGivesWayToItsStillPictureHalfFadedOverBlackInOneFrameDrawnBeforeTheViewLeaves) {
    SharePanel::show(files({1}));
    const auto panel = SharePanel::instance();
    // Once the rate is down the page is live; a few more frames make sure it has been drawn.
    ASSERT_TRUE(advanceUntil([&] { return frames().rate() == 1; }));
    advanceFrames(2);
    const auto webview = findAll<Webview>(*panel).front();
    const auto background = findAll<display::Quad>(*panel).front();
    ASSERT_TRUE(page->isOnStage());

    // What each frame draws from the close on: the live page over white, or its picture half faded over black.
    struct Look {
        bool isFrozen, isBlack, isHalfFaded;
    };
    std::vector<Look> drawn;
    // The listener captures local variables, so its owner is disposed at the end of the test,
    // before they go out of scope.
    const auto owner = make<Object>();
    frames().on(Frames::RENDER, owner, [&] {
        drawn.push_back({webview->freezed(), background->color() == 0x000000, webview->alpha() == 0.5});
    });
    std::optional<std::size_t> drawnWhenParked;
    page->whenParked = [&] { drawnWhenParked = drawn.size(); };
    action("closeConnect");
    ASSERT_TRUE(advanceUntil([&] { return drawnWhenParked.has_value(); }, 2s));
    // The three signs must change in the same frame. A frame that is frozen but still white, or
    // black but not yet faded, would be seen as a flicker.
    for (std::size_t frame = 0; frame < drawn.size(); ++frame) {
        EXPECT_EQ(drawn[frame].isBlack, drawn[frame].isFrozen) << "frame " << frame;
        EXPECT_EQ(drawn[frame].isHalfFaded, drawn[frame].isFrozen) << "frame " << frame;
    }
    ASSERT_GT(*drawnWhenParked, 0u) << "the view left before a frame drew what takes its place";
    // The count was taken as the view left, so the frame before that index is the last one drawn
    // while it was there.
    EXPECT_TRUE(drawn[*drawnWhenParked - 1].isFrozen);
    EXPECT_LE(*drawnWhenParked, 2u) << "the close is drawn within a frame or two at the full rate";
    owner->dispose();
}

// The engine lowers the letters of the host, where the action's name stands, when the page's script goes there.
TEST_F(Share, ThePagesCloseClosesItWhateverTheCaseOfItsLetters) {
    // What follows the marker must match a whole action name, whatever its case. One letter too
    // many does not close the panel, and neither does the name as an ordinary host without the
    // marker.
    const struct {
        const char* address;
        bool closes;
    } cases[] = {
        {"http://event$closeConnect", true},   {"http://event$closeconnect", true},
        {"https://event$onrequestend", true},  {"http://event$CLOSEEDITOR", true},
        {"http://event$closeconnects", false}, {"http://closeconnect/", false},
    };
    // Each panel gets a page of its own, and the assignment makes `page` the current one, so
    // `navigate` speaks for the panel under test.
    runtime::webViewFactory() = [this] { return page = make<Page>(); };
    for (const auto& [address, closes] : cases) {
        SharePanel::show(files({1}));
        const auto panel = SharePanel::instance();
        ASSERT_TRUE(advanceUntil([&] { return frames().rate() == 1; })) << address;
        page->navigate(address);
        advance(10ms);
        EXPECT_EQ(panel->isClosing(), closes) << address;
        // An address that closes nothing leaves the panel open; it is closed here, because the
        // next `show` would otherwise keep it.
        if (!closes)
            action("closeConnect");
        ASSERT_TRUE(advanceUntil([&] { return SharePanel::instance() == nullptr; })) << address;
    }
}

/// A panel of a subclass, which holds the key that the constructor asks for.
struct OwnPanel final : SharePanel {
    explicit OwnPanel(const std::vector<Ref<LMFile>>& files) : SharePanel(lockClass(), files) {}
};

TEST_F(Share, OnlyShowAndSubclassesMakeAPanel) {
    try {
        // A key made by the caller is refused with an error. The key handed out by `lockClass` to
        // subclasses is accepted, as `OwnPanel` shows below.
        make<SharePanel>(SharePanel::Lock{}, files({7}));
        ADD_FAILURE() << "a panel was made directly";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "SharePanel is a singleton class. Please use SharePanel.show()");
    }
    // The refused attempt must not leave a half-made panel behind as the instance.
    EXPECT_EQ(SharePanel::instance(), nullptr);

    const auto own = make<OwnPanel>(files({7, 8}));
    EXPECT_TRUE(own->address().endsWith("?files=7,8"));
    own->dispose();
    SharePanel::show(files({9}));
    ASSERT_NE(SharePanel::instance(), nullptr);
    EXPECT_TRUE(SharePanel::instance()->address().endsWith("?files=9"));
}

TEST_F(Share, TheSlideDownAfterAPageAtOneFrameASecondStartsAtTheTop) {
    SharePanel::show(files({1}));
    const auto panel = SharePanel::instance();
    ASSERT_TRUE(advanceUntil([&] { return frames().rate() == 1; }));
    // At one frame a second, these frames put the clock's last tick far behind the moment of the
    // close.
    advanceFrames(3);
    action("closeConnect");
    // The slide joins the clock between two frames, the last of them a second ago; its first frame moves it by the
    // time since it joined, a frame of 30 at most.
    advance(SharePanel::SlideDelay);
    ASSERT_EQ(frames().rate(), 30);
    ASSERT_EQ(panel->y(), 0);
    advanceFrames();
    const double height = stage().stageHeight();
    // A frame at rate 30 is a small part of the slide. Had the slide counted from the last slow
    // frame, a whole second would have passed and its 0.6 s would be over in one jump.
    EXPECT_LT(panel->y(), height * 0.02);
    std::vector<double> ys{panel->y()};
    // The limit of 40 ends the loop even if the panel never goes away.
    while (SharePanel::instance() && ys.size() < 40) {
        advanceFrames();
        ys.push_back(panel->y());
    }
    EXPECT_EQ(SharePanel::instance(), nullptr);
    // At that rate the slide takes 18 frames; asking for 17 leaves one for rounding.
    EXPECT_GE(ys.size(), 17u) << "0.6 s at 30 frames a second";
}

} // namespace
} // namespace lm::test
