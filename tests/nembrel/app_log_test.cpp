/*
 * Sends log calls through the dispatcher and checks two results: the events that arrive at the
 * native stage, and the console with its bar, level buttons and text panels. The fixture records
 * the events as pairs of type name and message, in order of arrival. Buttons and panels share one
 * index, the level, so number 2 is errors, 4 is information and 6 is the first level made from a
 * sender. The expected positions are worked out from the stage size set in the fixture or by a
 * later resize.
 */
#include "nembrel/application/log/app_logger.h"
#include "nembrel/stage.h"
#include "platform/display/native_stage.h"
#include "support/harness.h"

namespace lm::nembrel {
namespace {

using testing::HasSubstr;
using testing::Not;

class AppLog : public test::Harness {
protected:
    AppLog() {
        resize(1000, 600);
        nativeStage().on(ApplicationLogEvent::CUSTOM_LEVEL, Owner::none(), [this](ApplicationLogEvent& event) {
            events.push_back({QString::fromUtf8(event.type().name.data(), event.type().name.size()), event.message()});
        });
        // Listening on the stage itself means that a message counts here once its event has got
        // that far. Levels made from senders come through the separate listener above.
        for (const auto* type : {&ApplicationLogEvent::ERROR, &ApplicationLogEvent::INFO, &ApplicationLogEvent::FATAL,
                                 &ApplicationLogEvent::WARNING})
            nativeStage().addListener(*type, Listener(Owner::none(), [this](Event& event) {
                auto& log = dynamic_cast<ApplicationLogEvent&>(event);
                events.push_back(
                    {QString::fromUtf8(event.type().name.data(), event.type().name.size()), log.message()});
            }));
    }

    // Drops the first line of the newest message, its header, and returns the rest, which is empty
    // if there is no body. An event must have been recorded before this is called.
    QString lastBody() const {
        const QString text = events.back().second->getMessage();
        return text.section('\n', 1);
    }
    TextPanel& view(int level) { return *AppLogger::getInstance().panels()[level]; }

    std::vector<std::pair<QString, Ref<Message>>> events;
};

TEST_F(AppLog, TheFilterDecidesWhatIsLoggedAndWhatMakesTheConsole) {
    LogDispatcher::LOG_FILTER = 0;
    error("x");
    log("sender", "x");
    EXPECT_FALSE(AppLogger::exists());
    EXPECT_EQ(LogDispatcher::LEVELS->size(), 6u);

    // A filter of 3 lets error (2) through and holds back information (4) and the sender's level
    // (6). The new sender is still registered, which makes seven levels, whereas under filter 0
    // the list stayed at six.
    LogDispatcher::LOG_FILTER = 3;
    info("quiet");
    log("new sender", "x");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(LogDispatcher::LEVELS->size(), 7u);
    error("loud");
    fatal("louder");
    ASSERT_EQ(events.size(), 2u);
    // The type behind error() is named "log", not "error", so the name alone does not tell the
    // level.
    EXPECT_EQ(events[0].first, "log");
    EXPECT_EQ(events[1].first, "fatal");

    // The switch outranks the filter: fatal passed a moment ago and is now dropped.
    LogDispatcher::ACTIVE = false;
    fatal("none");
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AppLog, TheFirstErrorPutsTheBarOnTheStageWithABlinkingCount) {
    error("broken");
    AppLogger& console = AppLogger::getInstance();
    EXPECT_EQ(console.parent(), &nativeStage());
    // The bar is 22 high and sits on the bottom edge, so on a stage 600 high its y is 578.
    EXPECT_EQ(console.bar()->y(), 600 - 22);
    EXPECT_EQ(console.currentView(), nullptr);
    const auto& button = console.levelButtons()[2];
    EXPECT_EQ(button->label(), "error 1");
    EXPECT_TRUE(button->isAnimating());

    // Opening the panel ends the blinking, and while it stays open a further error raises the
    // count without starting it again. The panel takes half of the stage height, 300 of 600.
    click(button);
    EXPECT_FALSE(button->isAnimating());
    ASSERT_EQ(console.currentView(), &view(2));
    EXPECT_TRUE(view(2).visible());
    EXPECT_EQ(view(2).height(), 300);
    error("again");
    EXPECT_FALSE(button->isAnimating());
    EXPECT_EQ(button->label(), "error 2");
    // A click on the button of the open panel closes it.
    click(button);
    EXPECT_FALSE(view(2).visible());

    click(button);
    click(console.clearButton());
    EXPECT_EQ(button->label(), "error");
    EXPECT_EQ(console.currentView(), nullptr);
    EXPECT_EQ(view(2).text(), "");
}

TEST_F(AppLog, ASenderBecomesALevelOfItsOwnWithAButtonBesideDebug) {
    // The word "error" as a first argument is a sender's name and not the built-in level, so it
    // gets level 6. The second call reuses that level.
    log("error", "x");
    log("error", "y");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "custom_level");
    EXPECT_EQ(events[1].second->getLevel(), 6);
    // A number, or a text that is a number such as "2", selects a built-in level instead of
    // creating one.
    log(3, "x");
    EXPECT_EQ(events.back().first, "warning");
    log("2", "x");
    EXPECT_EQ(events.back().first, "log");

    AppLogger& console = AppLogger::getInstance();
    ASSERT_EQ(console.levelButtons().size(), 7u);
    const auto& debug = console.levelButtons()[5];
    EXPECT_EQ(console.levelButtons()[6]->label(), "error 2");
    EXPECT_EQ(console.levelButtons()[6]->x(), debug->x() + debug->textWidth() + 30);

    // New senders also get their button and panel when the console already exists: six built-in
    // levels and three senders make nine.
    log("a", "x");
    log("b", "x");
    EXPECT_EQ(console.levelButtons().size(), 9u);
    EXPECT_EQ(console.panels().size(), 9u);
}

TEST_F(AppLog, ClearEmptiesTheCurrentViewAndTheMonitorTakesItsPlace) {
    error("one");
    info("two");
    AppLogger& console = AppLogger::getInstance();
    const auto& errors = console.levelButtons()[2];
    click(console.clearButton());
    EXPECT_EQ(errors->label(), "error 1") << "with no view open there is nothing to clear";

    click(errors);
    ASSERT_EQ(console.currentView(), &view(2));
    click(console.clearButton());
    EXPECT_EQ(errors->label(), "error");
    EXPECT_EQ(console.counts()[2], 0);
    EXPECT_FALSE(view(2).visible());
    EXPECT_TRUE(view(2).text().isEmpty());
    EXPECT_EQ(console.currentView(), nullptr);
    EXPECT_FALSE(errors->isAnimating());

    click(console.levelButtons()[4]);
    ASSERT_TRUE(view(4).visible());
    click(console.monitorButton());
    ASSERT_TRUE(console.monitorPanel());
    EXPECT_TRUE(console.monitorPanel()->visible());
    EXPECT_FALSE(view(4).visible());
    // The monitor covers the panel but does not replace it as the current view. That is why the
    // next click on the same level button brings the panel back and does not count as the second
    // click that closes it.
    EXPECT_EQ(console.currentView(), &view(4));
    click(console.levelButtons()[4]);
    EXPECT_FALSE(console.monitorPanel()->visible());
    EXPECT_TRUE(view(4).visible());

    resize(1300, 700);
    // The layout is checked a frame after the resize. From the right edge, the wrap button leaves
    // 20 free, and the clear button ends 10 before the wrap button starts.
    advanceFrames(1);
    EXPECT_EQ(console.bar()->y(), 700 - 22);
    const auto& wrap = console.wrapButton();
    EXPECT_EQ(wrap->x(), 1300 - wrap->textWidth() - 20);
    EXPECT_EQ(console.clearButton()->x(), wrap->x() - console.clearButton()->textWidth() - 10);
    EXPECT_EQ(view(4).width(), 1300);
    EXPECT_EQ(console.monitorPanel()->width(), 1300);
}

TEST_F(AppLog, TextsAreHeadlinesOrQuotedAndEscapedEntries) {
    info("alone");
    EXPECT_EQ(lastBody(), "alone");
    // The first text is the headline and the second an entry numbered 1. The entry is quoted and
    // its &, < and > are escaped, so that they are not read as markup.
    info("head", "a&b<c>");
    EXPECT_EQ(
        lastBody(),
        "head\n<span>    |---<font color='#ffcc00'>1</font>:<font color='#FFFF00'>\"a&amp;b&lt;c&gt;\"</font></span>");
    // Without arguments the body is empty, but the header still names the calling function, here
    // the test's own TestBody().
    info();
    EXPECT_EQ(lastBody(), "");
    EXPECT_THAT(events.back().second->getMessage().toStdString(), HasSubstr("<font color='#FFCC66'>"));
    EXPECT_THAT(events.back().second->getMessage().toStdString(), HasSubstr("_Test::TestBody()</font>"));
}

TEST_F(AppLog, RecordsShowTheirFieldsAndCollapseAndExpandByTheirLinks) {
    info("earlier");
    const Value record = Value::map({{"name", "Tom & Jerry"}, {"count", 3}, {"inner", Value::map({{"deep", 1}})}});
    info("head", record);
    info("later");
    // Plain texts take no log id. The outer record therefore has the one before the last and its
    // inner record the last, which the link at the end reaches as id + 1.
    const int id = LogDispatcher::lastLogId() - 1;
    TextPanel& shown = view(4);
    const QString before = shown.text();
    EXPECT_THAT(before.toStdString(), HasSubstr("|---name:\"Tom & Jerry\""));
    EXPECT_THAT(before.toStdString(), HasSubstr("|---count:3"));
    // A nested record starts collapsed, so its field is missing until its own link is followed.
    EXPECT_THAT(before.toStdString(), Not(HasSubstr("deep")));
    EXPECT_THAT(before.toStdString(), Not(HasSubstr("<span>")));

    const auto link = QString("$logExplainObj_%1").arg(id);
    // Dispatching LINK on the text field does what a click on the link would do. It must fold this
    // one record and leave the messages before and after it in place.
    shown.getTextfield()->dispatch(display::ScrollTextField::LINK, link);
    const QString collapsed = shown.text();
    EXPECT_THAT(collapsed.toStdString(), Not(HasSubstr("Tom")));
    EXPECT_THAT(collapsed.toStdString(), HasSubstr("earlier"));
    EXPECT_THAT(collapsed.toStdString(), HasSubstr("later"));

    shown.getTextfield()->dispatch(display::ScrollTextField::LINK, link);
    EXPECT_EQ(shown.text(), before);

    const auto inner = QString("$logExplainObj_%1").arg(id + 1);
    shown.getTextfield()->dispatch(display::ScrollTextField::LINK, inner);
    EXPECT_THAT(shown.text().toStdString(), HasSubstr("|---deep:1"));
}

TEST_F(AppLog, ARecordThatHoldsItselfIsNotEnteredAgain) {
    const Value record = Value::map({{"a", 1}});
    // The record now contains itself, so a formatter that entered each nested record would not
    // come to an end. The key is still shown, without its contents.
    record.set("self", record);
    info("loop", record);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(lastBody().toStdString(), HasSubstr("|---<font color='#ffcc00'>self</font>"));
    // Undoes the ring, so that the record no longer refers to itself when the test lets go of it.
    record.set("self", nullptr);
}

TEST_F(AppLog, AnObjectArgumentIsASnapshotOfItsProperties) {
    auto box = make<Box>(30, 40);
    info(box);
    EXPECT_THAT(lastBody().toStdString(), HasSubstr("[object Box] [logID:"));
    EXPECT_THAT(lastBody().toStdString(), HasSubstr("width</font>:<font color='#65FF00'>30</font>"));
    // Unlike a single text, a single number is not a plain headline: it gets a log id and one
    // sub-message.
    info(12);
    EXPECT_THAT(lastBody().toStdString(), HasSubstr("12 [logID:"));
    EXPECT_EQ(events.back().second->subMessages->size(), 1);
}

TEST_F(AppLog, InformationIsCountedOnItsButton) {
    info("one");
    info("two");
    const auto& button = AppLogger::getInstance().levelButtons()[4];
    EXPECT_EQ(button->label(), "info 2");
    // The button's label and the text its cell displays are compared separately, since one could
    // change without the other.
    EXPECT_EQ(button->cell(0).labelField()->text(), "info 2");
    advance(1600ms);
    info("three");
    advance(1600ms);
    EXPECT_EQ(button->cell(0).labelField()->text(), "info 3");
    const auto clip = button->cell(0).labelField()->clipRect();
    ASSERT_TRUE(clip);
    // The clip follows the label as it grows.
    EXPECT_GE(clip->width(), button->cell(0).labelField()->localBounds().width());
    EXPECT_GT(button->textWidth(), 25);
}

TEST_F(AppLog, F3HidesTheConsoleWhileItKeepsCounting) {
    error("one");
    AppLogger& console = AppLogger::getInstance();
    press(Key::F3);
    EXPECT_FALSE(console.visible());
    error("two");
    EXPECT_EQ(console.levelButtons()[2]->label(), "error 2");
    press(Key::F3);
    EXPECT_TRUE(console.visible());
}

TEST_F(AppLog, TheConsoleKeepsOnTopOrJustBelowTheConfiguration) {
    error("one");
    AppLogger& console = AppLogger::getInstance();
    // This child is added after the console, yet the console must still be the last one and so be
    // drawn on top.
    nativeStage().addChild(make<display::VectorSprite>());
    EXPECT_EQ(nativeStage().childAt(nativeStage().numChildren() - 1).get(), &console);
    auto config = make<display::VectorSprite>();
    // The container has to be named as topmost before it is added, so that the console can take
    // the place just below it.
    topmostContainer = Weak<display::DisplayObject>(config);
    nativeStage().addChild(config);
    EXPECT_EQ(nativeStage().childAt(nativeStage().numChildren() - 2).get(), &console);
}

TEST_F(AppLog, SlidingTheBarAwayLeavesOnlyTheToggle) {
    error("one");
    AppLogger& console = AppLogger::getInstance();
    click(console.toggleButton());
    advanceFrames(20);
    EXPECT_TRUE(console.isMinimized());
    // Minimized, the bar starts at or beyond x 1000, the stage's width, and is thus out of view on
    // the right.
    EXPECT_GE(console.bar()->x(), 1000);
    click(console.toggleButton());
    advanceFrames(20);
    EXPECT_EQ(console.bar()->x(), 0);
    EXPECT_EQ(console.currentView(), nullptr);
}

TEST_F(AppLog, OnATopAlignedStageTheBarKeepsToTheWindowsEdges) {
    nativeStage().setAlign("T");
    error("one");
    AppLogger& console = AppLogger::getInstance();
    resize(1200, 600);
    // The content sits 100 further right; at -100 the bar starts at the window's left edge.
    EXPECT_EQ(nativeStage().alignOffset(), QPointF(100, 0));
    EXPECT_EQ(console.bar()->x(), -100);
    // The toggle stays 10 inside the window's right edge. In the shifted content's coordinates
    // that is 1200 - 100 - 10 = 1090.
    EXPECT_EQ(console.toggleButton()->x(), 1200 - 100 - 10);
    click(console.toggleButton());
    advanceFrames(20);
    EXPECT_TRUE(console.isMinimized());
    click(console.toggleButton());
    advanceFrames(20);
    EXPECT_EQ(console.bar()->x(), -100);
    // Seen in the window, the bar still begins at its left edge.
    EXPECT_EQ(console.bar()->localToGlobal({0, 0}).x() + nativeStage().alignOffset().x(), 0);
    // The other tests expect positions without an offset, so the stage goes back to the top left
    // alignment.
    nativeStage().setAlign("TL");
}

} // namespace
} // namespace lm::nembrel
