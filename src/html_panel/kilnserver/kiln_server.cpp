/*
 * Carries messages from connections up to the server's listeners and back down. A handler from an
 * end point becomes a numbered client, which empties the handler's queue when told that messages
 * wait; the server then dispatches each message again as its own. Closing takes the same way up:
 * the client's close event makes the server drop it and announce the removal. Listeners may close
 * or release these objects in the middle of an event, which is why several methods hold a
 * reference to themselves or loop over a copy.
 */
#include "html_panel/kilnserver/kiln_server.h"

namespace lm::kilnserver {

Client::Client(quint32 id, Ref<IClientHandler> handler) : _id(id), _handler(std::move(handler)) {
    _handler->on(IClientHandler::MESSAGES_AVAILABLE, this, &Client::readMessages);
    _handler->on(IClientHandler::CLOSE, this, &Client::close);
}

void Client::sendMessage(const Message& message) {
    // A handler that drops its client while it writes lets go of it here too.
    if (const auto handler = _handler)
        handler->writeMessage(message);
}

void Client::close() {
    // Emptied first, so a call that comes back while the handler closes finds null and returns,
    // and CLOSE is dispatched once.
    const auto handler = std::exchange(_handler, nullptr);
    if (!handler)
        return;
    // The server lets go of its reference while CLOSE is dispatched, and that may be the last one.
    const auto self = ref(this);
    handler->offAll(this);
    handler->close();
    dispatch(CLOSE);
}

void Client::onDispose() {
    close();
    EventDispatcher::onDispose();
}

void Client::readMessages() {
    const auto self = ref(this);
    // `_handler` is tested on every turn because a listener may close this client in answer to a
    // message.
    while (_handler && _handler->messagesAvailable()) {
        auto message = _handler->readMessage();
        if (!message)
            break;
        message->senderId = _id;
        dispatch(MESSAGE_RECEIVED, *message);
    }
}

void KilnServer::addEndPoint(Ref<IEndPoint> endPoint) {
    if (std::find(_endPoints.begin(), _endPoints.end(), endPoint) == _endPoints.end())
        _endPoints.push_back(std::move(endPoint));
}

void KilnServer::start() {
    for (const auto& endPoint : _endPoints) {
        endPoint->on(IEndPoint::CLIENT_HANDLER_ADDED, this, &KilnServer::addClient);
        endPoint->open();
    }
    _isStarted = true;
}

void KilnServer::stop() {
    const auto self = ref(this);
    for (const auto& endPoint : std::vector(_endPoints)) {
        endPoint->close();
        // Undoes the `on` in `start`, so a server started again does not add each client twice.
        endPoint->offAll(this);
    }
    _isStarted = false;
}

Ref<Client> KilnServer::getClientById(quint32 id) const {
    const auto found = std::find_if(_clients.begin(), _clients.end(), [id](const auto& c) { return c->id() == id; });
    return found == _clients.end() ? nullptr : *found;
}

void KilnServer::sendMessageToAllClients(const Message& message) {
    for (const auto& client : clients())
        client->sendMessage(message);
}

void KilnServer::onDispose() {
    if (_isStarted)
        stop();
    for (const auto& endPoint : _endPoints)
        endPoint->dispose();
    _endPoints.clear();
    _clients.clear();
    EventDispatcher::onDispose();
}

void KilnServer::addClient(const Ref<IClientHandler>& handler) {
    const auto client = make<Client>(nextUniqueId(), handler);
    _clients.push_back(client);
    client->on(Client::MESSAGE_RECEIVED, this, [this](const Message& message) { dispatch(MESSAGE_RECEIVED, message); });
    // Held weakly, since a strong reference in the client's own listener would keep the client
    // alive through itself.
    client->on(Client::CLOSE, this, [this, weak = Weak<Client>(client)] {
        if (const auto closed = weak.lock())
            removeClient(closed);
    });
    dispatch(CLIENT_ADDED, client);
}

void KilnServer::removeClient(const Ref<Client>& client) {
    const auto found = std::find(_clients.begin(), _clients.end(), client);
    if (found == _clients.end())
        return;
    // Erased before the event, so a listener that looks the client up by its number already gets
    // null.
    _clients.erase(found);
    client->offAll(this);
    dispatch(CLIENT_REMOVED, client);
}

} // namespace lm::kilnserver
