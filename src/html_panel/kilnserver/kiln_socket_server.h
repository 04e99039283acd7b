#pragma once

#include "html_panel/kilnserver/kiln_server.h"

#include <functional>
#include <map>
#include <optional>

namespace lm::kilnserver {

/// A client that joined a channel.
struct ChannelJoin {
    Ref<Client> client;
    QString channel;
    /// The client holds the channel that the server is for: it is the page.
    bool holds = false;
};

/// The local message server as the program sees it: it finds a free port of the loopback address, keeps named
/// channels of clients, lets those clients call the methods that the program registers on their channel, calls the
/// clients' methods, joins messages that come in chunks and answers every request it handles.
///
/// Only a client that names the server's secret in its request path is answered, and only from a page whose origin is
/// a file; a client may call the methods of a channel only once it has joined it. Handlers run inside the handling of
/// the message that called them, so they may dispose the server.
///
/// A server made for one page names the channel that the page joins. The first client to join it, while it stays,
/// holds it: it may hold as much as the page's largest message needs, from a room that no other client can touch.
/// Every other client is closed unless it joins that channel within `JoinWait`, and holds meanwhile no more than a
/// small share of what the strangers of the process share (`Allowance`).
class KilnSocketServer final : public EventDispatcher {
public:
    /// Each carries the port.
    static constexpr EventType<int> CONNECTING{"connecting"};
    static constexpr EventType<int> CONNECTED{"connected"};
    static constexpr EventType<Ref<Client>> CLIENT_ADDED{"clientAdded"};
    static constexpr EventType<Ref<Client>> CLIENT_REMOVED{"clientRemoved"};
    static constexpr EventType<ChannelJoin> CLIENT_ADDED_TO_CHANNEL{"clientAddedToChannel"};
    /// The client that held the served channel left, and the channel passed to this member of it, which holds it
    /// from now on as if it had just joined.
    static constexpr EventType<ChannelJoin> CHANNEL_PASSED{"channelPassed"};
    /// A member of the channel sent a message in chunks that grew past `ChunkJoin::maxSize`, or past what its
    /// connection may hold (`Allowance`); it was dropped. Once for each such message. A
    /// client that sends chunks to a channel it has not joined is closed.
    static constexpr EventType<ChannelJoin> MESSAGE_REFUSED{"messageRefused"};

    static constexpr quint16 DefaultFirstPort = 1235;
    /// How long a connection has to complete its opening request. The page's comes at once with its connection, from
    /// the browser's own thread; a client that has sent nothing by then, or only part of a request, holds a
    /// descriptor for nothing.
    static constexpr Millis OpeningWait = 2s;
    /// How long a connection has to join the channel of the page that the server is for. The page joins as soon as
    /// its socket opens, from a worker of its own that nothing else keeps busy, within milliseconds even on a loaded
    /// machine; what waits longer is no page of ours.
    static constexpr Millis JoinWait = 5s;

    /// The most channels that a client may have joined at a time; the page joins one.
    static constexpr int MaxChannelsPerClient = 8;
    /// The longest name of a channel, in characters; the program's are a score. A message that names a longer one
    /// names no channel that could be, and its client is closed, as is one that would join more channels than it may
    /// or keep more of their names than its connection may hold.
    static constexpr qsizetype MaxChannelName = 256;

    /// Takes the elements of the call's argument list. An undefined result is none at all, apart from null.
    using RemoteMethod = std::function<Value(const std::vector<Value>& arguments)>;

    /// Tests give each server a first port of its own, so that they can run side by side. Without a `servedChannel`
    /// no client is served first, and none is closed for failing to join.
    explicit KilnSocketServer(quint16 firstPort = DefaultFirstPort, QString servedChannel = {});

    /// Starts the search for a free port 30 ms later; CONNECTED follows.
    void connect();
    /// 0 until the server runs.
    quint16 usedPort() const { return _usedPort; }
    bool hasClients() const;
    /// The path, "/" and this, that a client must ask for.
    const QString& token() const { return _token; }

    /// The same owner and name may stand twice, and are then called twice.
    void addRemoteMethod(const QString& methodName, const QString& channel, const Owner& owner, RemoteMethod handler);
    bool hasRemoteMethod(const QString& methodName, const QString& channel, const Owner& owner) const;
    /// Removes the first such entry.
    void removeRemoteMethod(const QString& methodName, const QString& channel, const Owner& owner);
    /// Sends the call to every client of the channel that is still connected; on the channel that the server is for,
    /// to the client that holds it alone, however many others joined it. Logs an error and sends nothing while nobody
    /// has joined the channel.
    void callRemoteMethod(const QString& channel, const QString& methodName, std::vector<Value> arguments);

protected:
    void onDispose() override;

private:
    struct Entry {
        QString channel;
        Owner owner;
        RemoteMethod handler;
    };
    void tryPort(quint16 port);
    void handleMessage(const Message& message);
    Value handleRemoteCall(const QString& methodName, const QString& channel, const Value& arguments);
    Value handleChunk(const Message& message);
    bool isMember(const QString& channel, quint32 clientId) const;
    /// Adds the client to the channel, within the bounds of what a client may join; false when it may not.
    bool join(const Ref<Client>& client, const QString& channel);
    void leaveChannels(quint32 clientId);
    /// The served channel goes to the first of its members that is still connected, if any.
    void passServedChannel();
    void refuse(quint32 clientId, const QString& why);
    void sendOk(const Message& request, const Value& result);

    quint16 _firstPort;
    QString _servedChannel;
    /// The client that holds the served channel.
    std::optional<quint32> _holder;
    quint16 _usedPort = 0;
    QString _token;
    Ref<KilnServer> _server;
    Timer _attempt;
    std::map<QString, std::vector<Entry>> _remoteMethods;
    /// Channel names with their members in the order they joined.
    std::vector<std::pair<QString, std::vector<quint32>>> _channels;
};

} // namespace lm::kilnserver
