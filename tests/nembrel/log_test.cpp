/*
 * Sends records through the log hub and checks what its sinks make of them: trace lines, network
 * messages, a file and a console window. The hub holds back records for a sink that cannot deliver
 * yet, up to a limit, and passes them on once the sink can. The network tests point a port setting
 * at a small local receiver or at a port where nobody listens, and do so before adding the sink.
 * Sinks and the console window are reached through shared instances, so the order of the calls
 * inside a test matters.
 */
#include "nembrel/log/loggers/loggers.h"
#include "nembrel/util/console/msg.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/sockets.h"
#include "support/harness.h"

namespace lm::nembrel {
namespace {

using runtime::TcpConnection;
using runtime::TcpListener;
using testing::HasSubstr;

/// A log receiver on a port of its own that keeps what arrives.
struct Receiver {
    // The callbacks capture this, so a receiver must stay where it was built and must not be
    // copied or moved while connections are open.
    Receiver() {
        listener = make<TcpListener>();
        // The search for a free port starts at 41000, which lets tests run side by side. A result
        // of 0 means that no port was found, and the test using it checks for that.
        port = listener->listenOnFirstFree(41000, 500);
        listener->on(TcpListener::CONNECTION, Owner::none(), [this](const Ref<TcpConnection>& connection) {
            connections.push_back(connection);
            // TCP keeps no message borders, so the bytes are simply joined here and taken apart in
            // messages().
            connection->on(TcpConnection::DATA, Owner::none(), [this](const QByteArray& bytes) { received += bytes; });
        });
    }
    // A zero byte ends a message, so whatever follows the last one is empty or still incomplete
    // and is dropped. "a", zero, "b" gives just "a"; with nothing received, the single empty part
    // goes and the list is empty.
    QList<QByteArray> messages() const {
        auto parts = received.split('\0');
        parts.removeLast();
        return parts;
    }

    Ref<TcpListener> listener;
    quint16 port = 0;
    std::vector<Ref<TcpConnection>> connections;
    QByteArray received;
};

class Logging : public test::Harness {};

TEST_F(Logging, RecordsReadAsTheirFieldsSay) {
    Log::addLogger("TraceLogger");
    // Without a level the record counts as DEBUG, and without a line it says -1. The level name is
    // padded to seven characters so that the columns line up.
    Log::addMessage("hello");
    ASSERT_FALSE(traceLines().isEmpty());
    EXPECT_THAT(traceLines().last().toStdString(), HasSubstr("[DEBUG  ] - "));
    EXPECT_THAT(traceLines().last().toStdString(), HasSubstr(": hello at Line -1 "));

    // Level 0 leaves out the bracket altogether, while an unknown level such as 7 prints "[null]"
    // and has no name.
    auto quiet = Message::create("x", 0);
    EXPECT_THAT(quiet->toString().toStdString(), testing::StartsWith("- "));
    EXPECT_THAT(Message::create("x", 7)->toString().toStdString(), testing::StartsWith("[null] "));
    EXPECT_FALSE(Message::create("x", 7)->getLevelName());
}

TEST_F(Logging, TheHubKeepsTheNewestMessagesOfEachSinkThatCannotDeliver) {
    runtime::settings().logReceiverPort = 1; // nothing listens there
    EXPECT_TRUE(Log::addLogger("SOSLogger"));
    EXPECT_FALSE(Log::addLogger("SOSLogger"));
    // An unknown name adds the SocketLogger in its place, which is why asking for that sink by
    // name afterwards is refused as a duplicate.
    EXPECT_TRUE(Log::addLogger("no such sink"));
    EXPECT_FALSE(Log::addLogger("SocketLogger"));

    // One record more than the 20 that are kept: "1" is dropped and "2" becomes the oldest.
    for (int i = 1; i <= 21; ++i)
        Log::addMessage(QString::number(i), Log::INFO);
    MessageList* waiting = Log::getMessages("SOSLogger");
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->size(), 20u);
    EXPECT_EQ(waiting->front()->getMessage(), "2");

    // The new size holds for lists created later; the existing one stays at 20 when "22" arrives.
    Log::getInstance().setBufferSize(5);
    Log::addMessage("22");
    EXPECT_EQ(waiting->size(), 20u);
    // Removing the sink discards its list too, so the pointer taken above must not be used from
    // here on.
    EXPECT_TRUE(Log::removeLogger("SOSLogger"));
    EXPECT_FALSE(Log::getMessages("SOSLogger"));
    EXPECT_TRUE(Log::addLogger("SOSLogger"));
    // The sink added again starts empty with the limit of 5: three records fit, and three more
    // would make six, so one is dropped.
    for (int i = 0; i < 3; ++i)
        Log::addMessage("again");
    EXPECT_EQ(Log::getMessages("SOSLogger")->size(), 3u);
    for (int i = 0; i < 3; ++i)
        Log::addMessage("again");
    EXPECT_EQ(Log::getMessages("SOSLogger")->size(), 5u);
}

TEST_F(Logging, MessagesLoggedBeforeTheConnectionArriveInOrderWhenItIsAccepted) {
    Receiver receiver;
    ASSERT_NE(receiver.port, 0);
    runtime::settings().logReceiverPort = receiver.port;
    Log::addLogger("SocketLogger");
    // These are logged before the test waits for the connection. Of the 25, the newest 20 survive,
    // so the receiver sees 6 to 25 in order.
    for (int i = 1; i <= 25; ++i)
        Log::addMessage(QString("message %1").arg(i), Log::INFO, "a.b.C", "", 12);
    ASSERT_TRUE(waitUntil([&] { return receiver.messages().size() >= 20; }));
    const auto messages = receiver.messages();
    ASSERT_EQ(messages.size(), 20);
    EXPECT_THAT(messages.front().toStdString(), HasSubstr(R"(message="message 6")"));
    EXPECT_THAT(messages.back().toStdString(), HasSubstr(R"(message="message 25")"));
    EXPECT_THAT(messages.back().toStdString(), HasSubstr(R"(level="4")"));
    EXPECT_THAT(messages.back().toStdString(), HasSubstr(R"(line="12")"));

    // Once connected, a record goes out without further waiting in the list. NONE leaves out the
    // level attribute instead of writing a number.
    Log::addMessage("after", Log::NONE);
    ASSERT_TRUE(waitUntil([&] { return receiver.messages().size() == 21; }));
    EXPECT_THAT(receiver.messages().back().toStdString(), testing::Not(HasSubstr("level=")));
}

TEST_F(Logging, AFailedAttemptIsTriedAgainAtTheNextDelivery) {
    Receiver receiver;
    // Nothing listens on the first port. A port of the receiver's, freed for the failure, could be taken meanwhile by
    // the receiver of a test that runs beside this one.
    runtime::settings().logViewerPort = 1;
    // Adding the sink already starts a connection attempt, so the bad port has to be set first.
    Log::addLogger("SOSLogger");
    const auto sink = SOSLogger::getInstance();
    // The first attempt must have ended before the port changes, or the next record would not
    // prove a new attempt.
    ASSERT_TRUE(waitUntil([&] { return !sink->isConnecting(); }));
    EXPECT_TRUE(traceLines().contains("Error! Couldn't connect with SOSLogger!"));

    runtime::settings().logViewerPort = receiver.port;
    // This delivery is what triggers the retry, with the port now in the settings, and the record
    // that triggered it is not lost.
    Log::addMessage("late", Log::ERROR);
    ASSERT_TRUE(waitUntil([&] { return receiver.messages().size() == 1; }));
    EXPECT_THAT(receiver.messages().back().toStdString(), HasSubstr("<title>late</title>"));
}

TEST_F(Logging, TheViewersFoldMessageIsEscapedAndItsTitleShortened) {
    const auto sink = SOSLogger::getInstance();
    const QString twenty = "12345678901234567890";
    // Twenty characters are the longest title shown whole. The 21st causes a cut back to twenty
    // with three dots added.
    EXPECT_THAT(sink->wireForm(*Message::create(twenty, 2)).toStdString(),
                HasSubstr("<title>" + twenty.toStdString() + "</title>"));
    EXPECT_THAT(sink->wireForm(*Message::create(twenty + "1", 2)).toStdString(),
                HasSubstr("<title>" + twenty.toStdString() + "...</title>"));
    // Level 9 has no name, hence the key 'null'. The zero byte has to vanish from the text because
    // on the wire it would end the message too early.
    const QByteArray form = sink->wireForm(*Message::create(QString("a</message>&") + QChar(0) + "b", 9, "<C>"));
    EXPECT_THAT(form.toStdString(), HasSubstr("key='null'"));
    EXPECT_THAT(form.toStdString(), HasSubstr("message: a&lt;/message&gt;&amp;b\n"));
    EXPECT_THAT(form.toStdString(), HasSubstr("class: &lt;C&gt;"));
    EXPECT_FALSE(form.contains('\0'));
}

TEST_F(Logging, TheFileSinkWritesWhatPassesItsFilter) {
    Log::addLogger("ZephyrLogger");
    // A record below the filter is dropped, not held back: the list stays empty and the file is
    // not even created.
    Log::addMessage("skipped");
    EXPECT_TRUE(Log::getMessages("ZephyrLogger")->empty());
    EXPECT_FALSE(runtime::exists(ZephyrLogger::target()));
    Log::addMessage("kept", Log::WARNING, "a.b.Sender");
    Log::addMessage("more", Log::ERROR);
    const QString text = runtime::decodeText(runtime::readFile(storagePath("log.txt")));
    const QStringList lines = text.split("\r\n");
    // Each record ends in a line break, so two records split into three parts, the last of them
    // empty.
    ASSERT_EQ(lines.size(), 3);
    // The sender is shortened to the part after its last dot, so "a.b.Sender" is written as
    // "Sender".
    EXPECT_THAT(lines[0].toStdString(),
                testing::MatchesRegex(R"(\[WARNING\]\[[0-9/]+\]\[[0-9:]+\]\[Sender\]\[line:-1\]\[message: kept\])"));

    const QString elsewhere = storagePath("other.txt");
    // The path may change while the sink is in use; the next record creates the new file.
    ZephyrLogger::setFilePath(elsewhere);
    Log::addMessage("there", Log::FATAL);
    EXPECT_TRUE(runtime::exists(elsewhere));
}

TEST_F(Logging, TheConsoleWindowFilesRecordsByLevel) {
    Log::addLogger("MSGLogger");
    Log::addMessage("careful", Log::WARNING);
    Msg& window = Msg::getInstance();
    // The button flashes to announce an unread record of its level and stops when it is clicked.
    EXPECT_TRUE(window.buttons()[3]->isAnimating());
    EXPECT_EQ(window.panel(3)->text(), "careful\n");
    EXPECT_EQ(window.panel(0)->text(), "");
    // A level without a panel of its own lands in panel 0.
    Log::addMessage("odd", 9);
    EXPECT_EQ(window.panel(0)->text(), "odd\n");

    window.setPosition(0, 0);
    window.buttons()[3]->setX(0); // the row clips what lies beyond the grip
    click(window.buttons()[3]);
    EXPECT_FALSE(window.buttons()[3]->isAnimating());
    EXPECT_EQ(window.shownPanel(), 3);
    EXPECT_TRUE(window.panel(3)->visible());

    Msg::output("line");
    // Free output goes to the panel being shown and puts its line break in front, while a record
    // ends with one. Together they make the blank line.
    EXPECT_EQ(window.panel(3)->text(), "careful\n\nline");
}

TEST_F(Logging, TheConsoleWindowStaysShutWhileDisabledButStillTakesRecords) {
    // While disabled, plain output and clearing must not create the window, but a record still
    // does.
    Msg::ENABLED = false;
    Msg::output("x");
    Msg::clearPanel();
    EXPECT_FALSE(Msg::exists());
    Msg::setMessage(Message::create("y", 1));
    EXPECT_TRUE(Msg::exists());
}

TEST_F(Logging, TheConsoleWindowResizesNoSmallerThanAHundred) {
    Msg& window = Msg::getInstance();
    advanceFrames();
    const QPointF grip = window.resizer()->boundsIn(nullptr).center();
    // The target is far below the minimum in both directions, so width and height must both stop
    // at 100. The panel is then 2 narrower and 40 lower than the window.
    drag(grip, {5, 5});
    EXPECT_EQ(window.backgroundWidth(), 100);
    EXPECT_EQ(window.backgroundHeight(), 100);
    EXPECT_EQ(window.panel(0)->width(), 98);
    EXPECT_EQ(window.panel(0)->height(), 60);
}

} // namespace
} // namespace lm::nembrel
