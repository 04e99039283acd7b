#include "whiteboard/p2p/frames.h"

#include "platform/codec/amf3.h"

#include <QtEndian>

#include <cmath>

namespace lm::whiteboard::p2p {
namespace {

/// One frame's value, read as the receiving side reads it, within the same bounds.
Value readFrame(const QByteArray& body) {
    codec::Amf3Reader reader(body);
    reader.refusesUnknownAliases = true;
    reader.memoryLimit = Frames::maxFrameMemory();
    return reader.readValue();
}

} // namespace

QByteArray Frames::encode(const Value& value) {
    QByteArray frame = codec::encodeAmf3(value);
    if (frame.size() > maxFrameSize.get())
        throw codec::SizeError(QString("A peer frame of %1 bytes would be too long.").arg(frame.size()));
    // What its values take once read is known only by reading them: a frame of small numbers, short as it is, may
    // take more than the peer lets a frame take. The peer's own reader says so before anything leaves.
    try {
        readFrame(frame);
    } catch (const codec::SizeError& error) {
        throw codec::SizeError("A peer frame would be refused: " + error.message());
    }
    const auto length = static_cast<quint32>(frame.size());
    frame.prepend(4, '\0');
    qToBigEndian(length, frame.data());
    return frame;
}

QByteArray Frames::encode(const PeerMessage& message) {
    std::vector<Value> items{message.handler};
    items.insert(items.end(), message.arguments.begin(), message.arguments.end());
    return encode(Value::list(std::move(items)));
}

std::optional<PeerMessage> Frames::toMessage(const Value& value) {
    const auto list = value.asList();
    if (!list || list->items.empty() || !list->items.front().isText())
        return std::nullopt;
    return PeerMessage{list->items.front().toString(), {list->items.begin() + 1, list->items.end()}};
}

QByteArray Announcement::encode() const {
    return codec::encodeAmf3(Value::map({{"lmwb", 1}, {"group", group}, {"peer", peerId}, {"port", int(port)}}));
}

std::optional<Announcement> Announcement::read(const QByteArray& datagram) {
    if (datagram.size() > MaxSize)
        return std::nullopt;
    Value value;
    try {
        codec::Amf3Reader reader(datagram);
        reader.refusesUnknownAliases = true;
        value = reader.readValue();
    } catch (const codec::FormatError&) {
        return std::nullopt;
    }
    const double port = value["port"].toNumber();
    Announcement announcement{value["group"].toString(), value["peer"].toString(), 0};
    if (value["lmwb"].toInt() != 1 || announcement.group.isEmpty() || announcement.peerId.isEmpty() ||
        !(port >= 1 && port <= 65535) || port != std::floor(port))
        return std::nullopt;
    announcement.port = static_cast<quint16>(port);
    return announcement;
}

Value Greeting::toValue() const {
    return Value::map({{"subscribe", streamName}, {"peer", peerId}});
}

std::optional<Greeting> Greeting::read(const Value& value) {
    Greeting greeting{value["subscribe"].toString(), value["peer"].toString()};
    if (greeting.streamName.isEmpty() || greeting.peerId.isEmpty())
        return std::nullopt;
    return greeting;
}

std::optional<Value> FrameReader::next() {
    if (_buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(_buffer.constData());
    if (length > quint32(Frames::maxFrameSize.get()))
        throw codec::FormatError(QString("A peer frame of %1 bytes is too long.").arg(length));
    if (_buffer.size() < 4 + qsizetype(length))
        return std::nullopt;
    // Read in place; the bytes go only once the value is out.
    Value value;
    try {
        value = readFrame(QByteArray::fromRawData(_buffer.constData() + 4, length));
    } catch (...) {
        _buffer.clear();
        throw;
    }
    _buffer.remove(0, 4 + length);
    return value;
}

} // namespace lm::whiteboard::p2p
