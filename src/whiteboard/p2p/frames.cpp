#include "whiteboard/p2p/frames.h"

#include "platform/codec/amf3.h"

#include <QtEndian>

namespace lm::whiteboard::p2p {

QByteArray Frames::encode(const Value& value) {
    const QByteArray body = codec::encodeAmf3(value);
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(body.size()), frame.data());
    return frame + body;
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

std::optional<Value> FrameReader::next() {
    if (_buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(_buffer.constData());
    if (length > Frames::MaxFrameSize)
        throw codec::FormatError(QString("A peer frame of %1 bytes is too long.").arg(length));
    if (_buffer.size() < 4 + qsizetype(length))
        return std::nullopt;
    codec::Amf3Reader reader(_buffer.mid(4, length));
    reader.refusesUnknownAliases = true;
    _buffer.remove(0, 4 + length);
    return reader.readValue();
}

} // namespace lm::whiteboard::p2p
