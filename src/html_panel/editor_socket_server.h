#pragma once

#include "platform/core/callback.h"
#include "platform/core/event_dispatcher.h"

#include <optional>
#include <set>

namespace lm {

namespace kilnserver {
class KilnSocketServer;
}

/// One editor's channel on a message server of its own. The editor page joins it and reports its document there; the
/// program sends documents and asks for them the same way.
class EditorSocketServer final : public EventDispatcher {
public:
    using ContentCallback = Callback<QString>;
    /// The page's document, or none when what came back was not a text.
    using AnswerCallback = Callback<std::optional<QString>>;

    /// The first port that the server tries; tests give each run its own.
    static quint16& firstPort();

    EditorSocketServer();

    /// Starts the server; the callback runs once it listens.
    void connect(Callback<> onStarted);
    /// Gives the page a document of its own. The page numbers its reports (changes and selections) with the document
    /// they were made on; from now on, those made on an earlier one are dropped. Until the first after the page has
    /// joined, every report of the page counts.
    void setContent(const QString& html);
    void insertContent(const QString& html);
    /// Asks the page for its document; the callback receives it, or none when the answer carries no text, which the
    /// page never sends. A report of a change or a selection that carries no text is dropped the same way.
    void getContent(AnswerCallback callback);
    bool hasClients() const;
    const QString& channel() const { return _channel; }
    quint16 port() const;
    /// The secret that the page must name when it connects.
    QString token() const;

    ContentCallback onContentChangeCallback;
    ContentCallback onSelectionChangeCallback;
    /// The page joined the channel, and holds it.
    Callback<> onConnectedClientCallback;
    /// The page that held the channel left it.
    Callback<> onDisconnectedClientCallback;
    /// The page sent a document too large to take, which was dropped.
    Callback<> onContentRefusedCallback;
    /// The page has the document set last.
    Callback<> onDocumentTakenCallback;

    /// The most bytes of a document that the page can send.
    static qsizetype maxContentSize();

protected:
    void onDispose() override;

private:
    QString _channel;
    Ref<kilnserver::KilnSocketServer> _server;
    Callback<> _onStarted;
    AnswerCallback _contentAnswer;
    /// The documents numbered so far, and the number of the last one sent since the page joined; none yet.
    int _documents = 0;
    int _sentDocument = 0;
    /// The pages that have held the channel and are still connected.
    std::set<quint32> _members;
};

} // namespace lm
