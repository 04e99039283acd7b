#include "html_panel/kilnserver/frame.h"

#include <QRandomGenerator>

#include <array>
#include <cstring>

namespace lm::kilnserver {
namespace {

quint32 readBigEndian(const QByteArray& input, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(input[at + i]);
    return value;
}

void writeBigEndian(QByteArray& output, quint32 value, int size) {
    for (int i = size - 1; i >= 0; --i)
        output += char((value >> (8 * i)) & 0xFF);
}

/// XORs the bytes with the four bytes of the key over and over, eight at a time where it can.
void unmask(char* bytes, qsizetype size, const char* key) {
    std::array<char, 8> twice{};
    std::memcpy(twice.data(), key, 4);
    std::memcpy(twice.data() + 4, key, 4);
    std::uint64_t pattern;
    std::memcpy(&pattern, twice.data(), 8);
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        word ^= pattern;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < size; ++i)
        bytes[i] = char(bytes[i] ^ key[i % 4]);
}

} // namespace

bool KilnWebSocketFrame::addData(const QByteArray& input, qsizetype& position) {
    qsizetype at = position;
    const auto available = [&] { return input.size() - at; };
    if (available() < 2)
        return false;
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
            return false;
        _length = readBigEndian(input, at, 2);
        at += 2;
    } else if (_length == 127) {
        if (available() < 8)
            return false;
        if (readBigEndian(input, at, 4) != 0) {
            frameTooLarge = true;
            dropReason = "Unsupported 64-bit length frame received.";
            position = at + 8;
            return true;
        }
        _length = readBigEndian(input, at + 4, 4);
        at += 8;
    }
    if (_length > MaxFrameSize) {
        frameTooLarge = true;
        dropReason = QStringLiteral("Received frame size of %1exceeds maximum accepted frame size of %2")
                         .arg(_length)
                         .arg(MaxFrameSize);
        position = at;
        return true;
    }
    const int keySize = mask ? 4 : 0;
    if (available() < keySize + qsizetype(_length))
        return false;
    const char* key = input.constData() + at;
    at += keySize;
    binaryPayload = QByteArray(input.constData() + at, qsizetype(_length));
    if (mask)
        unmask(binaryPayload.data(), binaryPayload.size(), key);
    position = at + _length;
    return true;
}

QByteArray KilnWebSocketFrame::send() {
    QByteArray payload;
    if (opcode == KilnWebSocketOpcode::CONNECTION_CLOSE)
        writeBigEndian(payload, closeStatus, 2);
    payload += binaryPayload;
    _length = quint32(payload.size());

    QByteArray output;
    output += char((fin ? 0x80 : 0) | (rsv1 ? 0x40 : 0) | (rsv2 ? 0x20 : 0) | (rsv3 ? 0x10 : 0) | (opcode & 0x0F));
    const char maskBit = mask ? char(0x80) : char(0);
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
        const char bytes[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
        char* data = payload.data();
        for (qsizetype i = 0, size = payload.size(); i < size; ++i)
            data[i] = char(data[i] ^ bytes[i % 4]);
    }
    return output + payload;
}

} // namespace lm::kilnserver
