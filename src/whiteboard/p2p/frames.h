#pragma once

#include "platform/core/global.h"
#include "whiteboard/p2p/transport.h"

#include <QByteArray>
#include <optional>

namespace lm::whiteboard::p2p {

/// The wire form of the peer transport: each frame is a 32-bit big-endian length and one AMF3 value. A message is
/// the list of its handler's name and its arguments.
struct Frames {
    /// The largest frame either side accepts; a test may lower it.
    static inline Global<qsizetype> maxFrameSize{[] { return qsizetype(16 * 1024 * 1024); }};
    /// What the values of one frame may take once read, for each byte of the largest frame. A frame of numbers, such
    /// as a stroke's points, takes some four times its bytes, and a text twice them; a frame of thousands of empty
    /// objects would take a hundred times, and is refused once it passes this.
    static constexpr qsizetype MemoryPerFrameByte = 8;
    static qsizetype maxFrameMemory() { return MemoryPerFrameByte * maxFrameSize.get(); }

    /// Throws `codec::SizeError`, having sent nothing, for a value whose frame the other side would refuse: longer
    /// than it accepts, or taking more than `maxFrameMemory` once read. Other refusals of its reader (an object of a
    /// class that has no alias here) throw its `codec::FormatError`.
    static QByteArray encode(const Value& value);
    static QByteArray encode(const PeerMessage& message);
    /// Nothing when the value is no list that starts with a handler's name.
    static std::optional<PeerMessage> toMessage(const Value& value);
};

/// What a member of a discovery group sends to it: the group's name, its own id and the port of its streams.
struct Announcement {
    static constexpr qsizetype MaxSize = 1024;

    QString group;
    QString peerId;
    quint16 port = 0;

    QByteArray encode() const;
    /// Nothing for anything that is not a whole announcement of this program.
    static std::optional<Announcement> read(const QByteArray& datagram);
};

/// What a subscriber sends first on a stream's connection: the stream's name and its own id.
struct Greeting {
    QString streamName;
    QString peerId;

    Value toValue() const;
    /// Nothing unless both are given.
    static std::optional<Greeting> read(const Value& value);
};

/// Cuts what arrives into frames. Throws `FormatError` on a frame that is too long or does not read; the connection
/// it came from is not to be trusted further.
class FrameReader {
public:
    void append(const QByteArray& bytes) { _buffer += bytes; }
    /// The next whole frame's value, or nothing until more bytes have come.
    std::optional<Value> next();

private:
    QByteArray _buffer;
};

} // namespace lm::whiteboard::p2p
