#include "html_panel/editor_socket_server.h"
#include "html_panel/free_port.h"
#include "html_panel/kilnserver/served_editor.h"

namespace lm {
namespace {

using test::allocated;
using test::MiB;
using test::pageMessage;
using test::serveUntil;
using test::WebSocketPeer;

/// An editor's channel with its page, which is sent the document each time it joins as the editor does, and clients
/// that know the page's secret and join the page's own channel.
struct Joiners : test::Harness {
    void SetUp() override {
        EditorSocketServer::firstPort() = test::freePortRange();
        server = make<EditorSocketServer>();
        server->onConnectedClientCallback = {Owner::none(), [this] {
                                                 ++joins;
                                                 server->setContent(document);
                                             }};
        server->onDisconnectedClientCallback = {Owner::none(), [this] { ++leaves; }};
        server->onContentChangeCallback = {Owner::none(), [this](const QString& html) { changes << html; }};
        bool isStarted = false;
        server->connect({Owner::none(), [&] { isStarted = true; }});
        ASSERT_TRUE(waitUntil([&] { return isStarted; }));
        ASSERT_TRUE(page.open(server->port(), "/" + server->token()));
        page.sendText(join());
        const auto texts = page.texts(2);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]["data"]["arguments"][0].toString().size(), document.size());
        shown = texts[0]["data"]["arguments"][1].toNumber();
    }
    void TearDown() override { server->dispose(); }

    QString join() const { return pageMessage("ADD_TO_CHANNEL", server->channel(), Value::map()); }
    /// As the page reports it: with the number of the document that it shows.
    QString change(const QString& html) const {
        return pageMessage("REMOTE_CALL", server->channel(),
                           Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({html, shown})}}));
    }
    WebSocketPeer& joiner() {
        auto& peer = *joiners.emplace_back(std::make_unique<WebSocketPeer>(*this));
        EXPECT_TRUE(peer.open(server->port(), "/" + server->token()));
        peer.sendText(join());
        return peer;
    }
    /// The page types: its change reaches the program, and the program's next document reaches the page, alone.
    void expectThePageServed(const QString& typed) { expectServed(page, typed); }
    void expectServed(WebSocketPeer& page, const QString& typed) {
        page.sendText(change(typed));
        ASSERT_TRUE(serveUntil([&] { return !changes.isEmpty() && changes.last() == typed; }, 20s));
        server->setContent(typed);
        std::vector<Value> heard;
        while (heard.empty() || heard.back()["data"]["arguments"][0].toString() != typed) {
            const auto more = page.texts(1);
            ASSERT_FALSE(more.empty());
            heard.insert(heard.end(), more.begin(), more.end());
        }
        const auto calls = std::count_if(heard.begin(), heard.end(),
                                         [](const Value& text) { return text["command"].toString() == "REMOTE_CALL"; });
        EXPECT_EQ(calls, 1) << "documents sent to the page";
        EXPECT_EQ(heard.back()["data"]["arguments"][0].toString(), typed);
        shown = heard.back()["data"]["arguments"][1].toNumber();
        changes.clear();
    }

    const QString document = QString(512 * 1024, 'd');
    Ref<EditorSocketServer> server;
    WebSocketPeer page{*this};
    double shown = 0;
    std::vector<std::unique_ptr<WebSocketPeer>> joiners;
    QStringList changes;
    int joins = 0;
    int leaves = 0;
};

TEST_F(Joiners, ClientsThatJoinThePagesChannelAreSentNothingAndBringThePageNoDocument) {
    for (int i = 0; i < 12; ++i) {
        auto& peer = joiner();
        // Each join is answered, and is all that the joiner hears.
        const auto heard = peer.texts(1);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0]["command"].toString(), "MESSAGE_RECEIVED");
    }
    expectThePageServed("<p>typed among the joiners</p>");
    EXPECT_EQ(joins, 1);
    for (const auto& peer : joiners)
        EXPECT_TRUE(peer->frames().empty()) << "a joiner was sent a call";

    // They leave: the page has not gone. The page leaves: it has.
    joiners.clear();
    serveUntil([] { return false; }, 200ms);
    EXPECT_EQ(leaves, 0);
    page.connection->close();
    ASSERT_TRUE(serveUntil([&] { return leaves == 1; }));
}

TEST_F(Joiners, ThoseThatDoNotReadHoldNothingWhileThePageTypesAndIsSentItsDocuments) {
    const qsizetype before = allocated();
    for (int i = 0; i < 12; ++i)
        joiner().deafen();
    for (int round = 0; round < 4; ++round)
        expectThePageServed(QString("<p>round %1</p>").arg(round) + document);
    serveUntil([] { return false; }, 200ms);
    const qsizetype held = allocated() - before;
    std::cout << "twelve joiners that do not read, four documents of 512 K characters: " << held / 1024 << " KiB held"
              << std::endl;
    // The page's own document and the joiners' connections, not a document for each joiner.
    EXPECT_LT(held, 4 * MiB);
}

TEST_F(Joiners, APageThatCameBackAfterAnotherTookItsChannelIsServedOnceThatOneLeaves) {
    // The page's connection drops, and a client with the secret joins before the page is back: it holds the channel.
    page.connection->close();
    ASSERT_TRUE(serveUntil([&] { return leaves == 1; }, 10s));
    auto& taker = joiner();
    ASSERT_TRUE(serveUntil([&] { return joins == 2; }, 10s));
    EXPECT_EQ(taker.texts(2).size(), 2u) << "the document and the answer to its join";

    WebSocketPeer back(*this);
    ASSERT_TRUE(back.open(server->port(), "/" + server->token()));
    back.sendText(join());
    ASSERT_EQ(back.texts(1).size(), 1u);
    EXPECT_EQ(joins, 2) << "a member, not the holder";

    // The holder leaves: the channel passes to the page, which is sent the program's document and is the page again.
    joiners.clear();
    ASSERT_TRUE(serveUntil([&] { return joins == 3; }, 10s)) << "the channel stayed with nobody";
    const auto sent = back.texts(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["remoteMethod"].toString(), "setContent");
    shown = sent[0]["data"]["arguments"][1].toNumber();
    expectServed(back, "<p>typed once the page was back</p>");
    EXPECT_EQ(leaves, 2) << "the holder's leaving, and no other";

    back.connection->close();
    ASSERT_TRUE(serveUntil([&] { return leaves == 3; }, 10s));
}

} // namespace
} // namespace lm
