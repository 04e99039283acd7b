/*
 * Turns the bytes of a WebSocket connection into frames and frames back into bytes. Both parsing
 * calls read the head first and move the caller's position only when the whole payload has arrived
 * or the frame is refused, so a partial frame can be tried again with more bytes. They differ in
 * where the payload ends up: in a copy, or in a view of the caller's own buffer. Parsing and
 * writing share one XOR loop, since applying the same key twice gives the first bytes back.
 */
#include "html_panel/kilnserver/frame.h"

#include <QRandomGenerator>

namespace lm::kilnserver {
namespace {

// Checks no bounds: the caller makes sure that `size` bytes lie at `at`. The cast to `quint8`
// keeps a byte of 0x80 or more from spreading its sign into the higher bits, so 0x01 0x90 gives (1
// << 8) | 144 = 400.
quint32 readBigEndian(const char* input, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(input[at + i]);
    return value;
}

void writeBigEndian(QByteArray& output, quint32 value, int size) {
    for (int i = size - 1; i >= 0; --i)
        output += char((value >> (8 * i)) & 0xFF);
}

/// XORs the bytes with the four bytes of the key over and over: a plain loop over 32 bytes at a time, which the
/// compiler turns into vector instructions.
[[gnu::always_inline]] inline void xorWithKey(char* bytes, qsizetype size, const char* key) {
    constexpr int Width = 32;
    char pattern[Width];
    for (int i = 0; i < Width; ++i)
        pattern[i] = key[i % 4];
    // Lives outside the loops because the tail goes on where the blocks stop. 32 is a multiple of
    // 4, so the key is still in step there: 70 bytes take two blocks, and byte 64 starts again
    // with `key[0]`.
    qsizetype i = 0;
    for (; i + Width <= size; i += Width)
        for (int j = 0; j < Width; ++j)
            bytes[i + j] = char(bytes[i + j] ^ pattern[j]);
    for (; i < size; ++i)
        bytes[i] = char(bytes[i] ^ key[i % 4]);
}

#if defined(__x86_64__)
// The loop must be inlined here to be built for AVX2; only this function needs a processor that
// has it.
__attribute__((target("avx2"))) void xorWithKeyWide(char* bytes, qsizetype size, const char* key) {
    xorWithKey(bytes, size, key);
}
#endif

/// The same with the widest instructions at hand.
void unmask(char* bytes, qsizetype size, const char* key) {
#if defined(__x86_64__)
    // Asked at the first call only; the static keeps the answer.
    static const bool isWide = __builtin_cpu_supports("avx2");
    if (isWide)
        return xorWithKeyWide(bytes, size, key);
#endif
    xorWithKey(bytes, size, key);
}

} // namespace

qsizetype KilnWebSocketFrame::readHead(const char* input, qsizetype size, qsizetype position) {
    qsizetype at = position;
    const auto available = [&] { return size - at; };
    if (available() < 2)
        return 0;
    const quint8 first = input[at];
    const quint8 second = input[at + 1];
    at += 2;
    fin = first & 0x80;
    rsv1 = first & 0x40;
    rsv2 = first & 0x20;
    rsv3 = first & 0x10;
    opcode = first & 0x0F;
    mask = second & 0x80;
    _length = second & 0x7F;
    if (_length == 126) {
        if (available() < 2)
            return 0;
        _length = readBigEndian(input, at, 2);
        at += 2;
    } else if (_length == 127) {
        if (available() < 8)
            return 0;
        // The length is kept in 32 bits, so anything in the upper half refuses the frame before it
        // could be cut short. The returned size still covers all eight length bytes.
        if (readBigEndian(input, at, 4) != 0) {
            frameTooLarge = true;
            dropReason = "Unsupported 64-bit length frame received.";
            return at + 8 - position;
        }
        _length = readBigEndian(input, at + 4, 4);
        at += 8;
    }
    if (_length > MaxFrameSize) {
        frameTooLarge = true;
        dropReason = QStringLiteral("Received frame size of %1exceeds maximum accepted frame size of %2")
                         .arg(_length)
                         .arg(MaxFrameSize);
        return at - position;
    }
    // The key counts as part of the head without a check that it has arrived. The callers' test
    // for head plus payload covers it: a masked frame with 5 bytes of payload has a head of 2 + 4
    // = 6 and needs 11 bytes.
    return at + (mask ? 4 : 0) - position;
}

qsizetype KilnWebSocketFrame::wholeSize(const char* input, qsizetype size, qsizetype position) {
    KilnWebSocketFrame frame;
    const qsizetype head = frame.readHead(input, size, position);
    return head == 0 || frame.frameTooLarge ? 0 : head + frame._length;
}

bool KilnWebSocketFrame::addDataInPlace(char* input, qsizetype size, qsizetype& position) {
    const qsizetype head = readHead(input, size, position);
    // The head of a refused frame is all that is read of it.
    if (head == 0 || (!frameTooLarge && size - position < head + qsizetype(_length)))
        return false;
    char* data = input + position + head;
    position += head;
    if (frameTooLarge)
        return true;
    // The key is the last four bytes of the head, right before the payload.
    if (mask)
        unmask(data, _length, data - 4);
    payload = QByteArrayView(data, _length);
    position += _length;
    return true;
}

bool KilnWebSocketFrame::addData(const QByteArray& input, qsizetype& position) {
    const qsizetype head = readHead(input.constData(), input.size(), position);
    if (head == 0 || (!frameTooLarge && input.size() - position < head + qsizetype(_length)))
        return false;
    const char* data = input.constData() + position + head;
    position += head;
    if (frameTooLarge)
        return true;
    // Copied before unmasking, as the input is const and must keep its masked bytes.
    binaryPayload = QByteArray(data, _length);
    if (mask)
        unmask(binaryPayload.data(), binaryPayload.size(), data - 4);
    position += _length;
    return true;
}

QByteArray KilnWebSocketFrame::send() {
    QByteArray payload;
    // The status goes in before the length is taken, so its two bytes are counted: a close frame
    // with a 10-byte reason has length 12.
    if (opcode == KilnWebSocketOpcode::CONNECTION_CLOSE)
        writeBigEndian(payload, closeStatus, 2);
    payload += binaryPayload;
    _length = quint32(payload.size());

    QByteArray output;
    output += char((fin ? 0x80 : 0) | (rsv1 ? 0x40 : 0) | (rsv2 ? 0x20 : 0) | (rsv3 ? 0x10 : 0) | (opcode & 0x0F));
    const char maskBit = mask ? char(0x80) : char(0);
    // Picks the shortest form: 125 fits in the second byte itself, 400 is written as 126 and then
    // 0x01 0x90, and 65536 takes 127 and eight bytes, the upper four of them zero.
    if (_length <= 125) {
        output += char(maskBit | char(_length));
    } else if (_length <= 65535) {
        output += char(maskBit | 126);
        writeBigEndian(output, _length, 2);
    } else {
        output += char(maskBit | 127);
        writeBigEndian(output, 0, 4);
        writeBigEndian(output, _length, 4);
    }
    if (mask) {
        const quint32 key = QRandomGenerator::global()->generate();
        writeBigEndian(output, key, 4);
        // The same order as the key was just written in, highest byte first; in any other the
        // receiver would unmask to different bytes.
        const char bytes[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
        unmask(payload.data(), payload.size(), bytes);
    }
    return output + payload;
}

} // namespace lm::kilnserver
