/*
 * Links peers inside one process, with short timers in place of a real network. A connection
 * registers with the network under a new id; play() uses that id to find the far connection and
 * subscribes to its published stream, or waits there until one is published. Messages go from a
 * stream to its subscribers, and closing either end is reported to the other side's connection.
 * The lists of connections, groups and streams hold weak references, so whoever receives one must
 * keep it alive.
 */
#include "memory_transport.h"

#include "platform/core/errors.h"

namespace lm::test {

using namespace whiteboard::p2p;

// The factory holds the network weakly and does not prolong its life. A connection made after the
// network has gone reports CONNECT_FAILED when it tries to connect.
void MemoryNetwork::install() {
    peerConnectionFactory() = [network = Weak<MemoryNetwork>(this)] { return make<MemoryConnection>(network); };
}

// Gives null both for an unknown id and for a connection that no longer exists.
Ref<MemoryConnection> MemoryNetwork::connection(const QString& peerId) const {
    const auto found = connections.find(peerId);
    return found == connections.end() ? nullptr : found->second.lock();
}

// Delayed by 1 ms, so the event arrives after the calling method has finished its changes.
void MemoryConnection::report(const QString& code, const QString& peerId) {
    after(1ms, [this, code, peerId] { dispatch(STATUS, NetStatus{code, peerId}); });
}

void MemoryConnection::connect(const QString& to) {
    address = to;
    after(1ms, [this] {
        // The network is examined when the timer fires, so setting isDown just after connect()
        // still makes the attempt fail.
        const auto network = _network.lock();
        if (!network || network->isDown) {
            dispatch(STATUS, NetStatus{NetStatusCode::CONNECT_FAILED, {}});
            return;
        }
        // The id, the registration and the flag are set before the event, so a listener can use
        // the connection at once.
        _id = QString("peer-%1").arg(network->nextId++);
        network->connections[_id] = this;
        _isConnected = true;
        dispatch(STATUS, NetStatus{NetStatusCode::CONNECT_SUCCESS, {}});
    });
}

void MemoryConnection::close() {
    // The lists are emptied before their members are closed, so a nested or second close() finds
    // nothing left to do.
    for (const auto& group : std::exchange(_groups, {}))
        if (const auto held = group.lock())
            held->close();
    for (const auto& stream : std::exchange(_streams, {}))
        if (const auto held = stream.lock())
            held->close();
    // CONNECT_CLOSED is reported only if the connection had been established, and only once.
    if (std::exchange(_isConnected, false)) {
        if (const auto network = _network.lock())
            network->connections.erase(_id);
        report(NetStatusCode::CONNECT_CLOSED);
    }
}

Ref<PeerGroup> MemoryConnection::joinGroup(const GroupAddress& wanted) {
    // The network must still exist here, as it is used without a check. A refused multicast
    // address throws before anything is recorded or joined.
    const auto network = _network.lock();
    if (network->refusesMulticast && !wanted.multicastAddress.isEmpty())
        throw Error("multicast refused");
    joinedGroups.push_back(wanted);
    const auto group = make<MemoryGroup>(_id);
    std::erase_if(network->groups, [](const auto& each) { return !each.second; });
    for (const auto& [name, other] : network->groups) {
        if (name != wanted.name)
            continue;
        const auto otherGroup = other.lock();
        if (!otherGroup || otherGroup->isDisposed())
            continue;
        const QString otherId = otherGroup->peerId;
        // Both sides learn of each other: a third member joining two others causes four events.
        // The raw pointers keep a pending timer from holding its group alive.
        group->after(1ms, [group = group.get(), otherId] {
            group->dispatch(PeerGroup::STATUS, NetStatus{NetStatusCode::NEIGHBOR_CONNECT, otherId});
        });
        otherGroup->after(1ms, [otherGroup = otherGroup.get(), id = _id] {
            otherGroup->dispatch(PeerGroup::STATUS, NetStatus{NetStatusCode::NEIGHBOR_CONNECT, id});
        });
    }
    // Added after the loop, so the group does not become its own neighbour.
    network->groups.emplace_back(wanted.name, group);
    _groups.emplace_back(group);
    return group;
}

Ref<PeerStream> MemoryConnection::publish(const QString& name) {
    const auto stream = make<MemoryStream>(this, name);
    _published[name] = stream;
    _streams.emplace_back(stream);
    // The delay lets the caller set up the returned stream, acceptsPeer for instance, before
    // waiting subscribers are tried.
    after(0ms, [this] {
        // Taken out first because subscribe() puts those whose stream is still missing back into
        // _waiting, which must not grow while it is being walked.
        auto waiting = std::exchange(_waiting, {});
        for (const auto& each : waiting)
            if (const auto held = each.lock(); held && !held->isDisposed())
                subscribe(held);
    });
    return stream;
}

Ref<MemoryStream> MemoryConnection::published(const QString& name) const {
    const auto found = _published.find(name);
    const auto stream = found == _published.end() ? nullptr : found->second.lock();
    return stream && !stream->isDisposed() ? stream : nullptr;
}

// Runs on the publishing side. A missing stream makes the subscriber wait, but a refused one is
// dropped without an event; an unset acceptsPeer admits everyone.
void MemoryConnection::subscribe(const Ref<MemoryStream>& incoming) {
    const auto stream = published(incoming->name);
    if (!stream) {
        _waiting.emplace_back(incoming);
        return;
    }
    const auto subscriber = incoming->owner.lock();
    if (!subscriber || (stream->acceptsPeer && !stream->acceptsPeer(subscriber->nearID())))
        return;
    stream->subscribers.emplace_back(incoming);
    incoming->publisher = stream;
    report(NetStatusCode::STREAM_CONNECT_SUCCESS, subscriber->nearID());
}

Ref<PeerStream> MemoryConnection::play(const QString& peerId, const QString& name) {
    const auto stream = make<MemoryStream>(this, name, peerId);
    _streams.emplace_back(stream);
    // The stream may be closed within this millisecond, so it is held weakly and checked again.
    after(1ms, [this, stream = Weak<MemoryStream>(stream), peerId] {
        const auto network = _network.lock();
        const auto far = network ? network->connection(peerId) : nullptr;
        const auto held = stream.lock();
        if (!held || held->isDisposed())
            return;
        if (!far)
            dispatch(STATUS, NetStatus{NetStatusCode::STREAM_CONNECT_CLOSED, peerId});
        else
            far->subscribe(held);
    });
    return stream;
}

void MemoryStream::send(const PeerMessage& message) {
    // Kept even without subscribers, so tests can see what was sent; late subscribers do not
    // receive earlier messages.
    sent.push_back(message);
    for (const auto& subscriber : subscribers)
        if (const auto held = subscriber.lock())
            held->after(1ms, [held = held.get(), message] { held->dispatch(MESSAGE, message); });
}

void MemoryStream::close() {
    if (isDisposed())
        return;
    // Each side's end is reported to the other side's connection.
    for (const auto& subscriber : subscribers)
        if (const auto held = subscriber.lock(); held && !held->isDisposed())
            if (const auto connection = held->owner.lock(); connection && owner)
                connection->report(NetStatusCode::STREAM_CONNECT_CLOSED, owner->nearID());
    if (const auto source = publisher.lock(); source && !source->isDisposed()) {
        // Takes this stream off its publisher's list, so later messages skip it.
        std::erase_if(source->subscribers, [this](const Weak<MemoryStream>& each) { return each.get() == this; });
        if (const auto connection = source->owner.lock(); connection && owner)
            connection->report(NetStatusCode::STREAM_CONNECT_CLOSED, owner->nearID());
    }
    // Comes last, and makes a repeated close() return at once.
    dispose();
}

} // namespace lm::test
