#include "dialogs/feedback/toast.h"
#include "foundation/designpatterns/notification_center.h"
#include "html_panel/editor_socket_server.h"
#include "html_panel/free_port.h"
#include "html_panel/html_editor.h"
#include "html_panel/kilnserver/served_editor.h"
#include "html_panel/kilnserver/socket_end_point.h"
#include "html_panel/kilnserver/websocket_peer.h"
#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/sockets.h"
#include "platform/runtime/web_view.h"
#include "platform/runtime/window/application.h"
#include "support/find.h"
#include "support/harness.h"
#include "support/test_server.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

namespace lm {
namespace {

using namespace testing;

// The web engine needs this before Qt starts.
[[maybe_unused]] const bool isQtPrepared = (runtime::Application::prepareQt(), true);

quint16 freePort() {
    return test::freePortRange();
}

/// Tells when the page has joined its channel, and lets the test reach into the page.
class ProbedEditor final : public HTMLEditor {
public:
    bool hasJoined = false;
    int joins = 0;

    void runScript(const QString& script) { nativeView()->runScript(script); }
    QString title() const { return nativeView()->title(); }
    quint16 port() const { return channelServer()->port(); }
    QString token() const { return channelServer()->token(); }
    QString channel() const { return channelServer()->channel(); }
    int leaves = 0;

protected:
    void onConnectedClient() override {
        HTMLEditor::onConnectedClient();
        hasJoined = true;
        ++joins;
    }
    void onDisconnectedClient() override {
        HTMLEditor::onDisconnectedClient();
        ++leaves;
    }
};

/// What our page's bridge would post for that call.
QString bridgeMessage(const QString& method) {
    const QString json = codec::jsonText(Value::map({{"method", method}, {"arguments", Value::list()}}));
    return Webview::sendingProtocol() + codec::encodeBase64(QUrl::toPercentEncoding(json, "!*'()"));
}

struct Editor : test::Harness {
    Editor() {
        EditorSocketServer::firstPort() = freePort();
        window().setVisible(true);
    }

    Ref<ProbedEditor> open(const QString& content = {}) {
        const auto editor = make<ProbedEditor>();
        editor->setDebugWebView(qEnvironmentVariableIsSet("LUMETRAS_DEBUG_WEBVIEW"));
        editor->setContent(content);
        editor->setSize(600, 400);
        editor->on(HTMLEditorEvent::ON_CHANGE, Owner::none(), [this](const QString& html) { changes << html; });
        show(editor);
        EXPECT_TRUE(waitUntil([&] { return editor->hasJoined; }));
        return editor;
    }
    /// From now on the page carries out the program's calls without saying so, and its worker, which answers a request
    /// for the document only once the page has carried out the calls before it, holds every request.
    void deafen(const Ref<ProbedEditor>& editor) {
        editor->runScript("Worker.prototype.postMessage = (function (post) { return function (order) {"
                          "  if (order.settled) { document.title = 'held'; return; } post.call(this, order); }; })"
                          "(Worker.prototype.postMessage); document.title = 'deaf';");
        ASSERT_TRUE(waitUntil([&] { return editor->title() == "deaf"; }));
        holdRequests(editor);
    }
    /// Once deaf, a call that changes nothing leaves the worker waiting for the page.
    void holdRequests(const Ref<ProbedEditor>& editor) {
        editor->runScript("document.title = 'asking';");
        ASSERT_TRUE(waitUntil([&] { return editor->title() == "asking"; }));
        editor->setContent(editor->getContent());
        ASSERT_TRUE(waitUntil([&] { return editor->title() == "held"; }));
    }
    QString pageContent(const Ref<ProbedEditor>& editor) {
        QString answer = "(none)";
        editor->getEditorsContent({Owner::none(), [&](const QString& content) { answer = content; }});
        EXPECT_TRUE(waitUntil([&] { return answer != "(none)"; }));
        return answer;
    }

    /// Types as a teacher does, without waiting for anything: each key goes where Qt sends it at that moment, to the
    /// widget that has the window's keyboard, or the window itself.
    void typeAtOnce(const QString& text) {
        QWidget& window = this->window().overlayParent();
        for (const QChar character : text) {
            QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
        }
    }
    bool lastChangeHas(const QString& typed) {
        return waitUntil([&] { return !changes.isEmpty() && changes.last().contains(typed); }, 10s);
    }

    /// Whether the keyboard lies in the page. Without a window manager the window is never active, so the keyboard lies
    /// with the widget that the window gives it to once it is.
    bool keysReachThePage() {
        QWidget& window = this->window().overlayParent();
        const QWidget* focus = window.focusWidget();
        return focus && focus != &window && window.isAncestorOf(focus);
    }
    /// Keeps the page's thread busy for that long, as laying out a document of megabytes does, from once this returns.
    void makeBusy(const Ref<ProbedEditor>& editor, int milliseconds) {
        bool isBusy = false;
        editor->addCallback("busy", Owner::none(), [&](const auto&) { isBusy = true; });
        editor->runScript("console.info('" + bridgeMessage("busy") + "'); for (var t = Date.now(); Date.now() - t < " +
                          QString::number(milliseconds) + ";) {}");
        ASSERT_TRUE(waitUntil([&] { return isBusy; }));
    }

    QStringList changes;
};

TEST_F(Editor, APageTurnedAwayWhileTheServerIsFullJoinsOnceThereIsRoom) {
    // The server's only place goes to a connection that says nothing, before the page's; the server closes that one
    // once it has waited for its request long enough, and the page, turned away at first, tries again.
    kilnserver::SocketEndPoint::connectionBound.get() = 1;
    const auto editor = make<ProbedEditor>();
    editor->setSize(600, 400);
    ASSERT_TRUE(waitUntil([&] { return editor->port() != 0; }));
    test::WebSocketPeer silent{*this};
    silent.connect(editor->port());
    show(editor);
    ASSERT_TRUE(waitUntil([&] { return editor->hasJoined; }, 30s));
    EXPECT_TRUE(silent.isClosed);
    EXPECT_EQ(editor->joins, 1);
    editor->setContent("<p>Neon</p>");
    EXPECT_EQ(pageContent(editor), "<p>Neon</p>");
}

TEST_F(Editor, TheDocumentGoesToThePageAndComesBack) {
    const auto editor = open("<p>Ferro <b>26</b></p>");
    EXPECT_EQ(editor->joins, 1);
    EXPECT_EQ(pageContent(editor), "<p>Ferro <b>26</b></p>");

    // Typing reports the whole document.
    editor->runScript("document.getElementById('document').focus();"
                      "document.execCommand('selectAll'); document.execCommand('insertText', false, 'Água');");
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty() && changes.last().contains("Água"); }));
    EXPECT_EQ(editor->getContent(), changes.last());

    // A large document, not all of it ASCII, travels in chunks both ways.
    QString large;
    while (large.size() < 1800 * 1000)
        large += "<p>Ünïcödé 水 😀 &lt;" + QString::number(large.size()) + "</p>";
    editor->setContent(large);
    EXPECT_GT(large.toUtf8().size(), 2 * 1024 * 1024);
    const QString back = pageContent(editor);
    EXPECT_EQ(back.size(), large.size());
    EXPECT_TRUE(back == large);

    // Two requests at once are both answered.
    QStringList answers;
    editor->getEditorsContent({Owner::none(), [&](const QString& content) { answers << "1:" + content.left(10); }});
    editor->getEditorsContent({Owner::none(), [&](const QString& content) { answers << "2:" + content.left(10); }});
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, ElementsAre("1:" + large.left(10), "2:" + large.left(10)));
}

TEST_F(Editor, ARequestThePageLeavesUnansweredEndsWithTheStoredDocument) {
    const auto editor = open("<p>kept</p>");

    // A connection that never joins the channel, such as one without the secret, leaves the page joined.
    test::WebSocketPeer stranger(*this);
    EXPECT_FALSE(stranger.open(editor->port(), "/not-the-secret"));
    editor->insertContent("<i>more</i>");
    const QString stored = pageContent(editor);
    EXPECT_THAT(stored.toStdString(), HasSubstr("more"));

    deafen(editor);
    QStringList answers;
    const auto ask = [&](const QString& name) {
        editor->getEditorsContent(
            {Owner::none(), [&answers, name](const QString& content) { answers << name + ":" + content; }});
    };
    ask("1");
    ask("2");
    advance(HTMLEditor::ContentTimeout - 1ms);
    EXPECT_THAT(answers, IsEmpty());
    EXPECT_FALSE(test::find<Toast>(display::nativeStage()));
    advance(1ms);
    EXPECT_THAT(answers, ElementsAre("1:" + stored, "2:" + stored));
    EXPECT_TRUE(test::find<Toast>(display::nativeStage())) << "the user is told what was kept";
    advance(HTMLEditor::ContentTimeout);
    EXPECT_EQ(answers.size(), 2);

    // The page goes away while a request waits: it is answered then, once.
    answers.clear();
    holdRequests(editor);
    const Millis asked = time.now();
    ask("3");
    editor->loadString("<html><body>elsewhere</body></html>", "text/html");
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_LT(time.now() - asked, HTMLEditor::ContentTimeout) << "answered by the time-out, not by the page leaving";
    EXPECT_THAT(answers, ElementsAre("3:" + stored));
    advance(HTMLEditor::ContentTimeout);
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(Editor, AnAnswerThatIsNoTextKeepsTheStoredDocumentAndTellsTheUser) {
    const auto editor = open("<p>the slide's note</p>");
    // The page's connection is cut, and a client with the secret takes its channel: it is trusted as the page.
    editor->loadString("<html><body>elsewhere</body></html>", "text/html");
    ASSERT_TRUE(waitUntil([&] { return editor->leaves == 1; }));
    test::WebSocketPeer holder(*this);
    ASSERT_TRUE(holder.open(editor->port(), "/" + editor->token()));
    holder.sendText(test::pageMessage("ADD_TO_CHANNEL", editor->channel(), Value::map()));
    ASSERT_TRUE(waitUntil([&] { return editor->joins == 2; }));
    ASSERT_EQ(holder.texts(2).size(), 2u) << "the document and the answer to its join";

    const auto answerWith = [&](const Value& userData) {
        QString answer = "(none)";
        const Millis asked = time.now();
        editor->getEditorsContent({Owner::none(), [&](const QString& content) { answer = content; }});
        // The request comes after the answers to the holder's own messages.
        const auto asksForTheDocument = [](const Value& text) {
            return text["data"]["remoteMethod"].toString() == "getContent";
        };
        std::vector<Value> heard;
        while (std::ranges::none_of(heard, asksForTheDocument)) {
            const auto more = holder.texts(1);
            if (more.empty())
                break;
            heard.insert(heard.end(), more.begin(), more.end());
        }
        holder.sendText(test::pageMessage("REMOTE_CALL", editor->channel(),
                                          Value::map({{"remoteMethod", "onLoadedContent"}, {"userData", userData}})));
        EXPECT_TRUE(waitUntil([&] { return answer != "(none)"; }));
        EXPECT_LT(time.now() - asked, HTMLEditor::ContentTimeout) << "answered when the answer came";
        return answer;
    };
    const std::vector<Value> noTexts = {
        Value::list({Value::map({{"x", Value::list({1, 2})}}), nullptr, 1e308}),
        12,
        Value::list({12}),
        Value::list({nullptr}),
        Value::list(),
    };
    for (const Value& userData : noTexts) {
        EXPECT_EQ(answerWith(userData), "<p>the slide's note</p>") << codec::jsonText(userData).toStdString();
        EXPECT_EQ(editor->getContent(), "<p>the slide's note</p>");
        EXPECT_TRUE(test::find<Toast>(display::nativeStage())) << "the user is told what was kept";
    }
    // A report of a change that carries no text is dropped too.
    const auto changesBefore = changes.size();
    holder.sendText(
        test::pageMessage("REMOTE_CALL", editor->channel(),
                          Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({12, 1e9})}})));
    EXPECT_EQ(holder.texts(1).size(), 1u) << "its answer";
    EXPECT_EQ(changes.size(), changesBefore);
    EXPECT_EQ(editor->getContent(), "<p>the slide's note</p>");
    // A text is the holder's document, as it would be the page's.
    EXPECT_EQ(answerWith(Value::list({"<p>the holder's</p>"})), "<p>the holder's</p>");
    EXPECT_EQ(editor->getContent(), "<p>the holder's</p>");
}

TEST_F(Editor, ARequestGetsTheDocumentAsThePageHeldItWhenAsked) {
    const auto editor = open("<p>Slide 2</p>");
    QStringList answers;
    const auto ask = [&](const QString& name) {
        editor->getEditorsContent(
            {Owner::none(), [&answers, name](const QString& content) { answers << name + ":" + content; }});
    };
    // Asked, then another document is shown and asked for before the first answer is in: each gets its own.
    ask("before");
    editor->setContent("<p>Slide 3</p>");
    ask("after");
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, ElementsAre("before:<p>Slide 2</p>", "after:<p>Slide 3</p>"));
    EXPECT_EQ(editor->getContent(), "<p>Slide 3</p>");

    // Without the page's answer, each gets the document kept when it asked.
    answers.clear();
    deafen(editor);
    ask("before");
    editor->setContent("<p>Slide 4</p>");
    ask("after");
    advance(HTMLEditor::ContentTimeout);
    EXPECT_THAT(answers, ElementsAre("before:<p>Slide 3</p>", "after:<p>Slide 4</p>"));
    EXPECT_EQ(editor->getContent(), "<p>Slide 4</p>");
}

TEST_F(Editor, AChangeThePageMadeBeforeTheNextDocumentCameIsNotKeptForIt) {
    const auto editor = open("<p>Slide 2</p>");
    const auto title = [&](const QString& script) {
        editor->runScript("document.title = 'running';");
        EXPECT_TRUE(waitUntil([&] { return editor->title() == "running"; }));
        editor->runScript(script);
        EXPECT_TRUE(waitUntil([&] { return editor->title() != "running"; }));
        return editor->title();
    };
    // The page types into Slide 2's text, and its report of that is still on its way when Slide 3's text is set.
    ASSERT_EQ(title("window.held = []; Worker.prototype.postMessage = (function (post) { return function (order) {"
                    "  if (order.call && order.call.method === 'onChange' && window.held) {"
                    "    window.held.push([this, order]); return; }"
                    "  post.call(this, order); }; })(Worker.prototype.postMessage);"
                    "document.getElementById('document').focus(); document.execCommand('selectAll');"
                    "document.execCommand('insertText', false, 'Slide 2, typed');"
                    "document.title = 'held ' + window.held.length;"),
              "held 1");
    editor->setContent("<p>Slide 3</p>");
    ASSERT_TRUE(waitUntil(
        [&] { return title("document.title = document.getElementById('document').innerHTML;") == "<p>Slide 3</p>"; }));
    // The report arrives, and after it the selection of Slide 3's text, which tells that the report has come.
    title("var orders = window.held; window.held = null;"
          "orders.forEach(function (h) { Worker.prototype.postMessage.call(h[0], h[1]); });"
          "document.getSelection().selectAllChildren(document.getElementById('document')); document.title = 'sent';");
    ASSERT_TRUE(waitUntil([&] { return editor->getSelectedContent().contains("Slide 3"); }));

    EXPECT_EQ(editor->getContent(), "<p>Slide 3</p>");
    EXPECT_THAT(changes, IsEmpty()) << "Slide 3 would be marked as changed";
    // Later changes of the page are its own again.
    editor->runScript("document.execCommand('insertText', false, 'Slide 3, typed');");
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes.last().contains("Slide 3, typed")) << changes.last().toStdString();
    EXPECT_EQ(editor->getContent(), changes.last());
}

/// The text of one slide, typed; then another slide's, given to the same page and typed into. Undo and redo, by the
/// keys and by the tool bar, stay within the text given last: undo ends at that text as it was given, and redo gives
/// back only what was undone there.
TEST_F(Editor, UndoAndRedoStayWithinTheDocumentGivenLast) {
    // Both texts empty, as a new slide's is: the typing goes straight into the page's document element.
    const auto editor = open();
    editor->setFocus();
    QWidget& window = this->window().overlayParent();
    ASSERT_TRUE(waitUntil([&] { return keysReachThePage(); }));
    advanceFrames(1);

    const auto ctrl = [&](Qt::Key key, const QString& text, Qt::KeyboardModifiers more = {}) {
        QWidget* page = window.focusWidget();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | more, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier | more, text);
        QCoreApplication::sendEvent(page, &press);
        QCoreApplication::sendEvent(page, &release);
    };
    const auto toolbar = [&](const QString& command) {
        editor->runScript("document.querySelector('[data-command=" + command +
                          "]').dispatchEvent(new MouseEvent('mousedown', {bubbles: true, cancelable: true}));");
    };
    // One way at a time: the keys and the tool bar's scripts reach the page by two roads that keep no order between
    // them, so that an undo sent by one may come after a redo sent by the other.
    const struct {
        const char* way;
        std::function<void(int)> undo, redo;
    } ways[] = {
        {"the keys", [&](int) { ctrl(Qt::Key_Z, "\x1a"); },
         [&](int step) { step % 2 ? ctrl(Qt::Key_Y, "\x19") : ctrl(Qt::Key_Z, "\x1a", Qt::ShiftModifier); }},
        {"the tool bar", [&](int) { toolbar("undo"); }, [&](int) { toolbar("redo"); }},
    };
    for (const auto& [way, undo, redo] : ways) {
        SCOPED_TRACE(way);
        typeAtOnce("Alpha one");
        ASSERT_TRUE(lastChangeHas("Alpha one"));

        const QString given = "";
        editor->setContent(given);
        ASSERT_EQ(pageContent(editor), given);
        const qsizetype before = changes.size();
        typeAtOnce("Beta two");
        ASSERT_TRUE(lastChangeHas("Beta two"));
        const QString typed = changes.last();

        for (int step = 0; step < 12; ++step)
            undo(step);
        ASSERT_TRUE(waitUntil([&] { return changes.last() == given; }, 10s)) << changes.last().toStdString();
        for (int step = 0; step < 12; ++step)
            redo(step);
        ASSERT_TRUE(waitUntil([&] { return changes.last() == typed; }, 10s)) << changes.last().toStdString();
        EXPECT_EQ(pageContent(editor), typed);
        for (const QString& change : changes.mid(before))
            EXPECT_FALSE(change.contains("Alpha")) << change.toStdString();
        editor->setContent("");
        ASSERT_EQ(pageContent(editor), "");
    }
}

/// The page's text loses the focus to the page itself, as on a click on the tool bar beside its buttons: Ctrl+Z and
/// Ctrl+Y then reach the engine's own undo, which must take the page's history too, a word at a time.
TEST_F(Editor, UndoAndRedoTakeThePagesHistoryWhileTheTextHasNotTheFocus) {
    const auto editor = open("<p>Slide one</p>");
    editor->setFocus();
    QWidget& window = this->window().overlayParent();
    ASSERT_TRUE(waitUntil([&] { return keysReachThePage(); }));
    advanceFrames(1);
    typeAtOnce("Alpha ");
    ASSERT_TRUE(lastChangeHas("Alpha"));
    editor->setContent("<p>Slide two</p>");
    ASSERT_EQ(pageContent(editor), "<p>Slide two</p>");
    typeAtOnce("Beta two");
    ASSERT_TRUE(lastChangeHas("Beta two"));
    const QString typed = changes.last();
    // At the tool bar's far end, beside its buttons.
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(590, 12), QPointF(590, 12), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.focusWidget(), &click);
    }
    // The click and the script reach the page by two roads: ask until the page has taken the click.
    ASSERT_TRUE(waitUntil([&] {
        editor->runScript("document.title = 'focus:' + document.activeElement.tagName;");
        waitFor(50ms);
        return editor->title() == "focus:BODY";
    })) << editor->title().toStdString();

    const auto ctrl = [&](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, text);
        QCoreApplication::sendEvent(window.focusWidget(), &press);
        QCoreApplication::sendEvent(window.focusWidget(), &release);
    };
    ctrl(Qt::Key_Z, "\x1a");
    EXPECT_TRUE(waitUntil([&] { return changes.last() == "<p>Beta Slide two</p>"; }, 10s))
        << changes.last().toStdString();
    ctrl(Qt::Key_Y, "\x19");
    EXPECT_TRUE(waitUntil([&] { return changes.last() == typed; }, 10s)) << changes.last().toStdString();
    EXPECT_EQ(pageContent(editor), typed);
}

/// A save waits for the text of a busy page and goes on with the one kept, and the user is told; the next slide's text
/// is set meanwhile, and typed into. The keys reach the page by another road than the text, which the page may take
/// first: what is typed goes into the next slide's text all the same, once the page can take it.
TEST_F(Editor, KeysTypedWhileThePageIsBusyGoIntoTheTextSetBeforeThem) {
    const auto editor = open("<p>Slide 1</p>");
    editor->setFocus();
    ASSERT_TRUE(waitUntil([&] { return keysReachThePage(); }));
    advanceFrames(1);
    makeBusy(editor, 3000);
    QString saved = "(none)";
    editor->getEditorsContent({Owner::none(), [&](const QString& content) { saved = content; }});
    advance(HTMLEditor::ContentTimeout);
    EXPECT_EQ(saved, "<p>Slide 1</p>");
    EXPECT_TRUE(test::find<Toast>(display::nativeStage()));

    editor->setContent("<p>Slide 2</p>");
    typeAtOnce("Kept");
    ASSERT_TRUE(lastChangeHas("Kept")) << (changes.isEmpty() ? QString("nothing") : changes.last()).toStdString();
    EXPECT_TRUE(changes.last().contains("Slide 2")) << changes.last().toStdString();
    EXPECT_EQ(pageContent(editor), changes.last());
}

TEST_F(Editor, ABusyPageHoldsNeitherItsDocumentNorTheWindowsKeys) {
    const auto editor = open("<p>Ferro</p>");
    editor->setFocus();
    QWidget& window = this->window().overlayParent();
    ASSERT_TRUE(waitUntil([&] { return keysReachThePage(); }));
    editor->runScript("document.execCommand('insertText', false, 'Água ');");
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty() && changes.last().contains("Água"); }));
    const QString typed = changes.last();

    // The page's thread is busy, as it is for minutes laying out a document of megabytes after a key press.
    makeBusy(editor, 20000);

    QString answer = "(none)";
    const Millis asked = time.now();
    editor->getEditorsContent({Owner::none(), [&](const QString& content) { answer = content; }});
    ASSERT_TRUE(waitUntil([&] { return answer != "(none)"; }, 8s));
    EXPECT_LT(time.now() - asked, HTMLEditor::ContentTimeout) << "answered by the time-out, not by the page";
    EXPECT_EQ(answer, typed);

    // What reaches the window's own widget, which hands it to the stage.
    struct KeyWitness final : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) {
                const auto& key = static_cast<const QKeyEvent&>(*event);
                keys << QKeySequence(key.keyCombination()).toString();
            }
            return false;
        }
        QStringList keys;
    } witness;
    window.installEventFilter(&witness);
    const QStringList& keys = witness.keys;
    QWidget* page = window.focusWidget();
    for (const auto& [key, text] : {std::pair{Qt::Key_B, "\x02"}, std::pair{Qt::Key_S, "\x13"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, text);
        QCoreApplication::sendEvent(page, &press);
        QCoreApplication::sendEvent(page, &release);
    }
    // Ctrl+B is the page's, and waits for it; Ctrl+S is the window's, at once.
    EXPECT_TRUE(waitUntil([&] { return !keys.isEmpty(); }, 8s)) << "the window's key waited for the page";
    EXPECT_THAT(keys, ElementsAre("Ctrl+S"));
}

TEST_F(Editor, NoScriptOfADocumentRunsAndNoLinkOfOneReachesTheBridge) {
    const auto editor = open();
    int probes = 0;
    editor->addCallback("probe", Owner::none(), [&](const auto&) { ++probes; });
    const QString post = "console.info('" + bridgeMessage("probe") + "')";
    editor->setContent("<p>a</p><script>" + post + "</script><img src=\"x:y\" onerror=\"" + post +
                       "\"><a id=\"l\" href=\"#" + bridgeMessage("probe") + "\">link</a>");
    const QString stored = pageContent(editor);
    EXPECT_THAT(stored.toStdString(), Not(HasSubstr("script")));
    EXPECT_THAT(stored.toStdString(), Not(HasSubstr("onerror")));

    // Our own script can call, so the probe works; the document's link, followed, calls nothing.
    editor->setEditMode(false);
    QStringList actions;
    NotificationCenter::addEventListener(NotificationCenter::ON_HTML_ACTION_EVENT, Owner::none(),
                                         [&](const NotificationEvent& event) { actions << *event.data<QString>(); });
    editor->runScript("document.getElementById('l').click();" + post);
    ASSERT_TRUE(waitUntil([&] { return probes == 1; }));
    advance(500ms);
    EXPECT_EQ(probes, 1);
    EXPECT_THAT(actions, IsEmpty());

    // An action link of a document is carried out in reading mode.
    editor->setContent("<a id=\"a\" href=\"http://event$closeEditor\">x</a>");
    pageContent(editor);
    editor->runScript("document.getElementById('a').click()");
    ASSERT_TRUE(waitUntil([&] { return !actions.isEmpty(); }));
    EXPECT_THAT(actions, ElementsAre("closeEditor"));
}

TEST_F(Editor, APageOfAnotherOriginCannotConnect) {
    const auto editor = open("<p>secret</p>");
    test::TestServer server;
    // It knows the port and even the secret; its origin alone keeps it out.
    const QString script = QString("var s = new WebSocket('ws://127.0.0.1:%1/%2');"
                                   "s.onopen = function () { document.title = 'opened'; };"
                                   "s.onclose = function () { document.title = 'refused'; };")
                               .arg(editor->port())
                               .arg(editor->token());
    server.answer("/page", {.body = ("<script>" + script + "</script>").toUtf8(), .contentType = "text/html"});
    const auto other = runtime::createWebView();
    other->setViewPort({0, 0, 100, 100});
    other->setIsOnStage(true);
    other->loadUrl(server.url("/page"));
    ASSERT_TRUE(waitUntil([&] { return other->title() == "refused" || other->title() == "opened"; }));
    EXPECT_EQ(other->title(), "refused");
    other->dispose();
}

TEST_F(Editor, KeysGoToTheDocumentWhenTheKeyboardWasAskedForBeforeThePageShowed) {
    const auto editor = make<ProbedEditor>();
    editor->setSize(600, 400);
    editor->on(HTMLEditorEvent::ON_CHANGE, Owner::none(), [this](const QString& html) { changes << html; });
    show(editor);
    // As the text panel does when it opens, long before its page has loaded.
    editor->setFocus();
    ASSERT_TRUE(waitUntil([&] { return editor->hasJoined; }));
    QWidget& window = this->window().overlayParent();
    const auto isInPage = [&] { return keysReachThePage(); };
    ASSERT_TRUE(waitUntil(isInPage)) << "the window kept the keyboard";

    // Keys as Qt hands them out: to the widget with the keyboard.
    QWidget* target = window.focusWidget();
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(target, &focusIn);
    for (const QString& character : {QString("K"), QString("ä"), QString("1")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    }
    EXPECT_TRUE(waitUntil([&] { return !changes.isEmpty() && changes.last().contains("Kä1"); }))
        << (changes.isEmpty() ? QString("nothing") : changes.last()).toStdString();
}

TEST_F(Editor, KeysTypedTheMomentThePageShowsAreAllKept) {
    const auto editor = make<ProbedEditor>();
    editor->setSize(600, 400);
    editor->on(HTMLEditorEvent::ON_CHANGE, Owner::none(), [this](const QString& html) { changes << html; });
    show(editor);
    editor->setFocus();
    ASSERT_TRUE(waitUntil([&] { return editor->hasJoined; }));
    // The page shows at the next frame.
    advanceFrames(1);
    typeAtOnce("Kä1");
    EXPECT_TRUE(lastChangeHas("Kä1")) << (changes.isEmpty() ? QString("nothing") : changes.last()).toStdString();
}

TEST_F(Editor, KeysTypedTheMomentEditingBeginsAreAllKept) {
    const auto editor = open("<p>Read</p>");
    advanceFrames(1);
    editor->setEditMode(false);
    editor->runScript("document.title = 'reading';");
    ASSERT_TRUE(waitUntil([&] { return editor->title() == "reading"; }));
    // The edit button is pressed on the window's own surface, which has the keyboard then.
    editor->giveFocusToStage();
    editor->setEditMode(true);
    typeAtOnce("Kä1");
    EXPECT_TRUE(lastChangeHas("Kä1")) << (changes.isEmpty() ? QString("nothing") : changes.last()).toStdString();
    EXPECT_TRUE(changes.last().contains("Read"));
}

/// A text kept by ending the edit (the panel's ✓) is where the next edit's history starts: no undo of it takes the
/// kept words back.
TEST_F(Editor, UndoReachesBackNoFurtherThanTheTextAsItStoodWhenEditingBegan) {
    const auto editor = open("<p>Alpha one</p>");
    QWidget& window = this->window().overlayParent();
    const auto isInPage = [&] { return keysReachThePage(); };
    editor->setFocus();
    ASSERT_TRUE(waitUntil(isInPage));
    advanceFrames(1);
    typeAtOnce(" aa");
    ASSERT_TRUE(lastChangeHas("aa"));
    const QString kept = changes.last();

    editor->setEditMode(false);
    editor->runScript("document.title = 'kept';");
    ASSERT_TRUE(waitUntil([&] { return editor->title() == "kept"; }));
    editor->giveFocusToStage();
    editor->setEditMode(true);
    typeAtOnce(" bb");
    ASSERT_TRUE(lastChangeHas("bb"));
    ASSERT_TRUE(waitUntil(isInPage));
    for (int undo = 0; undo < 12; ++undo) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, "\x1a");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, "\x1a");
        QCoreApplication::sendEvent(window.focusWidget(), &press);
        QCoreApplication::sendEvent(window.focusWidget(), &release);
    }
    EXPECT_TRUE(waitUntil([&] { return changes.last() == kept; }, 10s)) << changes.last().toStdString();
    editor->runScript("document.title = 'undone';");
    ASSERT_TRUE(waitUntil([&] { return editor->title() == "undone"; }));
    EXPECT_EQ(pageContent(editor), kept);
}

TEST_F(Editor, AContentRequestStillWaitingWhenTheEditorGoesIsAnsweredWithTheStoredDocument) {
    const auto editor = open("<p>kept</p>");
    deafen(editor);
    QStringList answers;
    editor->getEditorsContent({Owner::none(), [&answers](const QString& content) { answers << content; }});
    EXPECT_THAT(answers, IsEmpty());
    editor->dispose();
    EXPECT_THAT(answers, ElementsAre("<p>kept</p>"));
    advance(HTMLEditor::ContentTimeout);
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(Editor, TwoEditorsTakeTwoPortsAndDisposingFreesThem) {
    const quint16 first = EditorSocketServer::firstPort();
    const auto one = open();
    const auto two = open();
    EXPECT_EQ(one->port(), first);
    EXPECT_EQ(two->port(), first + 1);
    one->dispose();
    two->dispose();
    EXPECT_TRUE(make<runtime::TcpListener>()->listen(first));
}

} // namespace
} // namespace lm

// The web engine deletes one of its own objects through a base class that has no virtual destructor.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
