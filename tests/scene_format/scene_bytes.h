#pragma once

/// Scene files taken apart and put together by hand, so that tests see the bytes themselves and not only what the
/// program's own reader makes of them.

#include "platform/codec/compression.h"

#include <QtEndian>

namespace lm::scene::test {

/// Little-endian bytes with nested length-prefixed elements.
class Bytes {
public:
    template <class T>
    Bytes& put(T value) {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        bytes.append(buffer, sizeof(T));
        return *this;
    }
    Bytes& u8(unsigned value) { return put<std::uint8_t>(std::uint8_t(value)); }
    Bytes& u16(unsigned value) { return put<std::uint16_t>(std::uint16_t(value)); }
    Bytes& u32(std::uint32_t value) { return put<std::uint32_t>(value); }
    Bytes& f32(float value) { return put<float>(value); }
    Bytes& f64(double value) { return put<double>(value); }
    Bytes& raw(QByteArrayView data) {
        bytes.append(data);
        return *this;
    }
    Bytes& name(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        return u16(unsigned(utf8.size())).raw(utf8);
    }
    Bytes& begin() {
        _open.push_back(bytes.size());
        return u32(0);
    }
    Bytes& end() {
        const qsizetype start = _open.back();
        _open.pop_back();
        qToLittleEndian(std::uint32_t(bytes.size() - start - 4), bytes.data() + start);
        return *this;
    }
    Bytes& empty() { return u32(0); }
    /// A property entry: key, length and the value bytes.
    Bytes& property(unsigned key, const Bytes& value) {
        return u16(key).u32(std::uint32_t(value.bytes.size())).raw(value.bytes);
    }
    /// The identity as a transform of twelve numbers, with a translation.
    Bytes& transform(bool precise, std::array<double, 12> numbers = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}) {
        for (const double number : numbers)
            precise ? f64(number) : f32(float(number));
        return *this;
    }

    QByteArray bytes;

private:
    std::vector<qsizetype> _open;
};

struct Block {
    std::uint32_t id;
    std::uint8_t nameSpace;
    std::uint8_t type;
    std::uint8_t flags;
    QByteArray data;
};

/// A file of version 2.1, uncompressed, with these flags and blocks (ids as given).
inline QByteArray sceneFile(std::uint16_t flags, const std::vector<Block>& blocks, std::uint8_t minor = 1) {
    Bytes body;
    for (const Block& block : blocks)
        body.u32(block.id)
            .u8(block.nameSpace)
            .u8(block.type)
            .u8(block.flags)
            .u32(std::uint32_t(block.data.size()))
            .raw(block.data);
    Bytes file;
    file.raw("AWD").u8(2).u8(minor).u16(flags).u8(0).u32(std::uint32_t(body.bytes.size())).raw(body.bytes);
    return file.bytes;
}

/// The blocks of a file that the program wrote, its body decompressed.
inline std::vector<Block> blocksOf(const QByteArray& file) {
    const auto compression = std::uint8_t(file[7]);
    QByteArray body = file.mid(12);
    if (compression == 1)
        body = codec::decompress(body, codec::Compression::Zlib);
    else if (compression == 2)
        body = codec::decompress(body, codec::Compression::Lzma);
    std::vector<Block> blocks;
    for (qsizetype at = 0; at + 11 <= body.size();) {
        Block block{qFromLittleEndian<std::uint32_t>(body.constData() + at),
                    std::uint8_t(body[at + 4]),
                    std::uint8_t(body[at + 5]),
                    std::uint8_t(body[at + 6]),
                    {}};
        const auto length = qFromLittleEndian<std::uint32_t>(body.constData() + at + 7);
        block.data = body.mid(at + 11, length);
        at += 11 + length;
        blocks.push_back(block);
    }
    return blocks;
}

inline std::vector<std::uint8_t> typesOf(const std::vector<Block>& blocks) {
    std::vector<std::uint8_t> types;
    for (const Block& block : blocks)
        types.push_back(block.type);
    return types;
}

template <class T>
T numberAt(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<T>(data.constData() + at);
}

} // namespace lm::scene::test
