#pragma once

#include "html_panel/kilnserver/message.h"
#include "platform/core/event_dispatcher.h"

namespace lm::kilnserver {

/// One connection as the server sees it: it turns bytes into messages and messages into bytes.
class IClientHandler : public EventDispatcher {
public:
    /// Raised after new messages have been queued.
    static constexpr EventType<> MESSAGES_AVAILABLE{"messagesAvailable"};
    /// Raised once, when the connection ends.
    static constexpr EventType<> CLOSE{"close"};

    virtual bool messagesAvailable() const = 0;
    /// The oldest waiting message; none when nothing waits.
    virtual std::optional<Message> readMessage() = 0;
    /// Sends nothing once closed.
    virtual void writeMessage(const Message& message) = 0;
    virtual void close() = 0;
    virtual bool isConnected() const = 0;
    /// The client joined the channel that it connects for, and is no longer closed for failing to. `isServed`: it
    /// holds the panel's channel, and may hold as much as the page's largest message needs.
    virtual void admit(bool isServed) { (void)isServed; }
    /// Brings what the server keeps for the client beside its connection (the names of the channels it joined) to
    /// `bytes`, charged as what the connection holds; false, and the charge as it was, when there is no room for it.
    virtual bool keep(qsizetype bytes) {
        (void)bytes;
        return true;
    }
};

/// Accepts connections and hands over one handler for each.
class IEndPoint : public EventDispatcher {
public:
    static constexpr EventType<Ref<IClientHandler>> CLIENT_HANDLER_ADDED{"clientHandlerAdded"};

    /// Throws `Error` when it cannot start, for instance on a taken port.
    virtual void open() = 0;
    /// Closes every connection it accepted and stops accepting.
    virtual void close() = 0;
};

/// A connected client: its number and its connection.
class Client final : public EventDispatcher {
public:
    static constexpr EventType<Message> MESSAGE_RECEIVED{"messageReceived"};
    static constexpr EventType<> CLOSE{"close"};

    Client(quint32 id, Ref<IClientHandler> handler);

    quint32 id() const { return _id; }
    void sendMessage(const Message& message);
    /// Once; a second call does nothing.
    void close();
    bool isConnected() const { return _handler && _handler->isConnected(); }
    /// See `IClientHandler::admit`.
    void admit(bool isServed) {
        if (_handler)
            _handler->admit(isServed);
    }
    /// See `IClientHandler::keep`; false once closed.
    bool keep(qsizetype bytes) { return _handler && _handler->keep(bytes); }

protected:
    void onDispose() override;

private:
    void readMessages();

    quint32 _id;
    Ref<IClientHandler> _handler;
};

/// Keeps the connected clients, numbers them, and turns what they send into messages stamped with their number.
class KilnServer final : public EventDispatcher {
public:
    static constexpr EventType<Ref<Client>> CLIENT_ADDED{"clientAdded"};
    static constexpr EventType<Ref<Client>> CLIENT_REMOVED{"clientRemoved"};
    static constexpr EventType<Message> MESSAGE_RECEIVED{"messageReceived"};

    /// Adds it once.
    void addEndPoint(Ref<IEndPoint> endPoint);
    /// Opens the end points in order; the first failure passes to the caller, and the server stays stopped.
    void start();
    /// Closes the end points, and with them every client.
    void stop();
    bool isStarted() const { return _isStarted; }

    /// A copy, in the order of arrival.
    std::vector<Ref<Client>> clients() const { return _clients; }
    /// Null once the client has gone.
    Ref<Client> getClientById(quint32 id) const;
    void sendMessageToAllClients(const Message& message);

protected:
    void onDispose() override;

private:
    void addClient(const Ref<IClientHandler>& handler);
    void removeClient(const Ref<Client>& client);

    std::vector<Ref<IEndPoint>> _endPoints;
    std::vector<Ref<Client>> _clients;
    bool _isStarted = false;
};

} // namespace lm::kilnserver
