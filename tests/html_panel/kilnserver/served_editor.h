#pragma once

#include "html_panel/free_port.h"
#include "html_panel/kilnserver/kiln_socket_server.h"
#include "html_panel/kilnserver/websocket_peer.h"
#include "platform/codec/json.h"
#include "support/heap.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace lm::test {

/// A message as a page writes it; the server puts its own number for the sender.
inline QString pageMessage(const QString& command, const QString& channel, const Value& data) {
    return codec::jsonText(Value::map({{"senderId", 7}, {"command", command}, {"channel", channel}, {"data", data}}));
}

/// Serves the loop with the clock standing still, so that nobody is closed for being slow or for staying: what a test
/// sees then comes of what the clients hold. False when the condition did not come within the real limit.
inline bool serveUntil(const std::function<bool()>& condition, Millis realLimit = 60s) {
    const QDeadlineTimer deadline(realLimit.count());
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

/// A whole number from the environment, for runs larger than the tests' own.
inline int setting(const char* name, int fallback) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

/// The message server of one editor, with the editor's page holding its channel "editor", for tests of what other
/// clients can do to it.
struct ServedEditor : Harness {
    void SetUp() override {
        server->on(kilnserver::KilnSocketServer::CLIENT_ADDED, Owner::none(), [this] { ++clients; });
        server->on(kilnserver::KilnSocketServer::CLIENT_REMOVED, Owner::none(), [this] { --clients; });
        server->addRemoteMethod("onChange", "editor", Owner::none(), [this](const std::vector<Value>& arguments) {
            changes << (arguments.empty() ? QString() : arguments[0].toString());
            return Value();
        });
        server->connect();
        ASSERT_TRUE(waitUntil([&] { return server->usedPort() != 0; }));
        ASSERT_TRUE(editor.open(server->usedPort(), path()));
        editor.sendText(pageMessage("ADD_TO_CHANNEL", "editor", Value::map()));
        ASSERT_EQ(editor.texts(1).size(), 1u);
    }

    QString path() const { return "/" + server->token(); }

    /// The editor reports a change and hears a call from the program, as when it is alone.
    void expectTheEditorServed(const QString& text) {
        editor.sendText(pageMessage("REMOTE_CALL", "editor",
                                    Value::map({{"remoteMethod", "onChange"}, {"userData", Value::list({text})}})));
        const auto answer = editor.texts(1);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0]["command"].toString(), "MESSAGE_RECEIVED");
        EXPECT_EQ(changes.value(changes.size() - 1), text);
        server->callRemoteMethod("editor", "setContent", {text});
        const auto call = editor.texts(1);
        ASSERT_EQ(call.size(), 1u);
        EXPECT_EQ(call[0]["data"]["arguments"][0].toString(), text);
    }

    Ref<kilnserver::KilnSocketServer> server = make<kilnserver::KilnSocketServer>(freePortRange(), "editor");
    WebSocketPeer editor{*this};
    QStringList changes;
    int clients = 0;
};

} // namespace lm::test
