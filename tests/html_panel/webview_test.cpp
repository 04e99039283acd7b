/*
 * Runs a Webview on a test stage with a fake native view beneath it. Wrapper puts the fake behind
 * the web view factory, so what the Webview asks for ends up in the fake's lists and counters,
 * while tests play the engine by dispatching events on the fake. Links and bridge messages come
 * back out through the fake desktop, the action list or a registered callback. Much of this
 * happens on timers and frames, so a test has to advance the clock before it looks.
 */
#include "foundation/designpatterns/notification_center.h"
#include "html_panel/webview.h"
#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/runtime/web_view.h"
#include "support/fake_machine.h"
#include "support/themed_harness.h"

#include <QUrl>

namespace lm {
namespace {

using namespace testing;
using NC = NotificationCenter;
using Cause = runtime::LocationChangingEvent::Cause;

/// A native view that loads at once and remembers what it was told.
struct NativeView final : runtime::WebView {
    void loadUrl(const QString& url) override {
        loads << url;
        // COMPLETE goes through a timer, so a caller has to advance the clock before the Webview
        // can count as ready.
        after(0ms, [this] { dispatch(COMPLETE); });
    }
    void loadString(const QString&, const QString&) override {}
    void runScript(const QString& script) override { scripts << script; }
    // One sum checks two things. Two proper calls give 2, and one more while off the stage would
    // give 1002, so comparing with a small number also proves that no call came too early.
    void assignFocus(const QString&) override { focusCalls += isOnStage() ? 1 : 1000; }

    /// What the engine reports when the page itself asks to go somewhere; answers whether the view may go.
    bool navigate(const QString& url, Cause cause) {
        runtime::LocationChangingEvent event(LOCATION_CHANGING, cause);
        event.setPayload(url);
        // The Webview's listeners run inside the dispatch, so their verdict is known on return.
        return dispatchEvent(event);
    }

    QStringList loads;
    QStringList scripts;
    /// A thousand for each time that the view was told to take the keyboard while it was not seen.
    int focusCalls = 0;
};

// Builds what a page's bridge script would send: JSON, percent-encoded, then base64, behind the
// protocol prefix. The characters left unescaped are those that JavaScript's encodeURIComponent
// leaves too. The only argument is "x", which is what a callback must receive.
QString message(const QString& method) {
    const QString json = codec::jsonText(Value::map({{"method", method}, {"arguments", Value::list({"x"})}}));
    return Webview::sendingProtocol() + codec::encodeBase64(QUrl::toPercentEncoding(json, "!*'()"));
}

struct Wrapper : test::ThemedHarness {
    Wrapper() {
        // Hands out the same fake each time, so a test should have one Webview at a time. It has
        // to be set before the Webview loads anything.
        runtime::webViewFactory() = [this] { return native; };
        NC::addEventListener(NC::ON_HTML_ACTION_EVENT, Owner::none(),
                             [this](const NotificationEvent& event) { actions << *event.data<QString>(); });
    }

    // Without a bridge, a finished load is enough to make the view ready. The frames after that
    // let the native view settle on the stage before a test looks at it.
    Ref<Webview> open(bool expectsBridge = false) {
        auto view = make<Webview>();
        view->expectsKTBridge = expectsBridge;
        view->setSize(300, 200);
        holder->addChild(view);
        view->loadURL("https://page.example/");
        EXPECT_TRUE(advanceUntil([&] { return view->isReady(); }));
        advanceFrames();
        return view;
    }

    Ref<NativeView> native = make<NativeView>();
    Ref<display::Sprite> holder = show(make<display::Sprite>());
    QStringList actions;
};

TEST_F(Wrapper, LinksOpenOnlyWebAddressesAsTheyStandAndNeverMoveTheView) {
    const auto view = open();
    // The first address holds an escaped "&" and "#". Decoding it on the way would turn the "#"
    // into the start of a fragment, so the desktop must get it unchanged. "httpx" catches a check
    // that only compares the first four letters.
    const struct {
        const char* url;
        bool isOpened;
    } links[] = {
        {"https://example.org/a?x=%26%23%C3%A9", true},
        {"http://example.org/", true},
        {"httpx://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& link : links) {
        // Refused for web addresses as well: those open on the desktop while the view stays on its
        // page.
        EXPECT_FALSE(native->navigate(link.url, Cause::Link)) << link.url;
        advanceFrames();
    }
    EXPECT_THAT(test::fakeDesktop().openedUrls,
                ElementsAre("https://example.org/a?x=%26%23%C3%A9", "http://example.org/"));

    view->opensExternalLinks = false;
    native->navigate("https://example.org/b", Cause::Link);
    advanceFrames();
    // Still the two from the loop, so the third link was dropped.
    EXPECT_EQ(test::fakeDesktop().openedUrls.size(), 2);

    EXPECT_TRUE(native->navigate("https://page.example/next", Cause::Program)) << "the program's own loads go ahead";
}

TEST_F(Wrapper, OnlyThePagesScriptReachesTheCallbacksAndALinkIsAnActionAtMost) {
    const auto view = open();
    QStringList calls;
    view->addCallback("probe", Owner::none(), [&](const std::vector<Value>& args) { calls << args.at(0).toString(); });

    // A link made to look like a bridge message is a link: dropped, since it is no web address.
    native->navigate(message("probe"), Cause::Link);
    native->navigate("#" + message("probe"), Cause::Page);
    // Under either scheme, what follows "event$" is the name of the action.
    native->navigate("http://event$closeEditor", Cause::Link);
    native->navigate("tuoba://event$other", Cause::Link);
    advanceFrames();
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THAT(actions, ElementsAre("closeEditor", "other"));

    native->dispatch(runtime::WebView::SCRIPT_MESSAGE, message("probe"));
    native->dispatch(runtime::WebView::SCRIPT_MESSAGE, QString("an ordinary line of the page's log"));
    native->dispatch(runtime::WebView::SCRIPT_MESSAGE, Webview::sendingProtocol() + "!!not base64");
    // One call out of three messages: the log line has no prefix, and the last has the prefix but
    // a body that can't be decoded.
    EXPECT_THAT(calls, ElementsAre("x"));
}

TEST_F(Wrapper, CallsWaitForTheBridgeAndFollowInOrder) {
    const auto view = make<Webview>();
    holder->addChild(view);
    // Both calls come before there is a page, so they have to be queued. The bridge is expected by
    // default, as the flag is not touched here.
    view->callJavascript("a", {1});
    view->callJavascript("b", {2});
    view->loadURL("https://page.example/");
    advanceFrames();
    // The load alone releases only the bridge's own start; the queue waits for "onReady".
    EXPECT_THAT(native->scripts, ElementsAre("KTBridge.init()"));
    native->dispatch(runtime::WebView::SCRIPT_MESSAGE, message("onReady"));
    // Queued calls leave one per 10 ms, so the script count goes from 1 to 2 to 3.
    advance(10ms);
    EXPECT_EQ(native->scripts.size(), 2);
    advance(10ms);
    ASSERT_EQ(native->scripts.size(), 3);
    // Reverses message(): takes the text between the script's first two quotation marks, then
    // undoes base64, percent-encoding and JSON.
    const auto decoded = [&](int index) {
        const QString text = native->scripts[index].section('"', 1, 1);
        return codec::parseJson(QUrl::fromPercentEncoding(codec::decodeBase64(text)).toUtf8())["method"].toString();
    };
    EXPECT_EQ(decoded(1), "a");
    EXPECT_EQ(decoded(2), "b");
}

TEST_F(Wrapper, AHiddenBranchParksTheView) {
    const auto view = open();
    EXPECT_TRUE(native->isOnStage());
    EXPECT_EQ(native->viewPort(), QRectF(0, 0, 300, 200));

    holder->setVisible(false);
    advanceFrames();
    EXPECT_FALSE(native->isOnStage()) << "hidden with its parent";
    holder->setVisible(true);
    advanceFrames();
    EXPECT_TRUE(native->isOnStage());

    holder->removeChild(view);
    // No frames are advanced here: removal must take effect at once, unlike a change of
    // visibility.
    EXPECT_FALSE(native->isOnStage()) << "taken off the stage";
}

TEST_F(Wrapper, AnOverlayFreezesThePageAndItsEndBringsItBack) {
    const auto view = open();
    NC::dispatchEvent({}, NC::ON_OPENING_MODAL);
    // The frozen state is set during the dispatch, but the native view leaves the stage only after
    // a short delay.
    EXPECT_TRUE(view->freezed());
    advance(10ms);
    advanceFrames();
    EXPECT_FALSE(native->isOnStage());
    NC::dispatchEvent({}, NC::ON_OPENED_CALLOUT);
    NC::dispatchEvent({}, NC::ON_CLOSED_MODAL);
    // Longer than the 60 ms that the thaw gets below, so a view still frozen here is not merely
    // late.
    advance(100ms);
    EXPECT_TRUE(view->freezed()) << "the callout is still open";
    NC::dispatchEvent({}, NC::ON_CLOSED_CALLOUT);
    // The number of open overlays went 1, 2, 1, 0. This end has no opening to match it and must
    // not upset the count.
    NC::dispatchEvent({}, NC::ON_CLOSED_CALLOUT);
    advance(60ms);
    advanceFrames();
    EXPECT_FALSE(view->freezed());
    EXPECT_TRUE(native->isOnStage());

    // A tooltip far away counts, but freezes nothing.
    NC::dispatchEvent({}, NC::ON_OPENING_TOOLTIP, QRectF(900, 600, 50, 20));
    // The freeze would show at once, as it did for the modal, so no waiting is needed.
    EXPECT_FALSE(view->freezed());
}

TEST_F(Wrapper, TheKeyboardGoesToThePageOnlyOnceItShowsAndComesBackAfterAnOverlay) {
    // Asked for before the page is ready: given when it is and shows.
    const auto view = make<Webview>();
    view->expectsKTBridge = false;
    view->setSize(300, 200);
    holder->addChild(view);
    view->assignFocus();
    view->loadURL("https://page.example/");
    ASSERT_TRUE(advanceUntil([&] { return view->isReady(); }));
    advanceFrames();
    EXPECT_EQ(native->focusCalls, 1);

    // Asked for while parked, then a press elsewhere on the stage: the user went there, and the page does not take it.
    holder->setVisible(false);
    advanceFrames();
    view->assignFocus();
    const auto other = show(make<display::Quad>(50, 50, 0x336699));
    other->setPosition(700, 500);
    // The press lands outside the page's 300 by 200 area and cancels the request made while
    // parked.
    click(other);
    holder->setVisible(true);
    advanceFrames();
    EXPECT_EQ(native->focusCalls, 1);

    // The page has the keyboard when an overlay opens; it gets it back when the overlay has gone.
    native->dispatch(runtime::WebView::FOCUS_IN, QString("none"));
    NC::dispatchEvent({}, NC::ON_OPENING_MODAL);
    advance(10ms);
    // The page loses the keyboard because of the overlay, not by the user's choice, so this must
    // not make the Webview forget to give it back.
    native->dispatch(runtime::WebView::FOCUS_OUT, QString("none"));
    NC::dispatchEvent({}, NC::ON_CLOSED_MODAL);
    advance(60ms);
    advanceFrames();
    EXPECT_EQ(native->focusCalls, 2);
}

} // namespace
} // namespace lm
