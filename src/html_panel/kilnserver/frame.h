#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lm::kilnserver {

namespace KilnWebSocketOpcode {
constexpr int CONTINUATION = 0;
constexpr int TEXT_FRAME = 1;
constexpr int BINARY_FRAME = 2;
constexpr int CONNECTION_CLOSE = 8;
constexpr int PING = 9;
constexpr int PONG = 10;
} // namespace KilnWebSocketOpcode

/// One frame of the WebSocket base framing. It knows nothing of messages: joining fragments and acting on the opcode
/// is the connection's.
class KilnWebSocketFrame {
public:
    /// The largest payload accepted.
    static constexpr quint32 MaxFrameSize = 1048576;

    bool fin = false;
    bool rsv1 = false;
    bool rsv2 = false;
    bool rsv3 = false;
    int opcode = 0;
    bool mask = false;
    /// Written at the start of a close frame's payload.
    quint16 closeStatus = 0;
    QByteArray binaryPayload;
    /// What `addDataInPlace` read: the payload, unmasked where it lies in the input.
    QByteArrayView payload;
    /// Set when parsing refused the frame; `dropReason` says why.
    bool frameTooLarge = false;
    QString dropReason;

    /// After parsing the length read, after writing the length written.
    quint32 length() const { return _length; }

    /// Parses one frame from `input` at `position`. True when the frame is complete or refused, and then `position`
    /// stands after what was read; false, with `position` unchanged, while the frame is not all there. Use a new frame
    /// for every attempt.
    bool addData(const QByteArray& input, qsizetype& position);
    /// The same, leaving the payload in the input, unmasked there, and `binaryPayload` empty: for a reader that reads
    /// the payload before its buffer changes.
    bool addDataInPlace(char* input, qsizetype size, qsizetype& position);
    /// How many bytes the frame at `position` takes, its head included, once its head is there; 0 before.
    static qsizetype wholeSize(const char* input, qsizetype size, qsizetype position);
    /// The frame's bytes. A masked frame gets a random key.
    QByteArray send();

private:
    /// Reads the head at `position`: its size, or 0 while it is not all there. A refused frame leaves
    /// `frameTooLarge` set.
    qsizetype readHead(const char* input, qsizetype size, qsizetype position);

    quint32 _length = 0;
};

} // namespace lm::kilnserver
