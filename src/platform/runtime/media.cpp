#include "platform/runtime/media.h"

namespace lm::runtime {
namespace {

struct FrameHeader {
    int length = 0;  ///< bytes, header included
    int samples = 0; ///< per channel
    int rate = 0;
    int sideInfo = 0; ///< bytes of side information after the header, where an information frame puts its tag
};

/// Reads the four bytes of an MPEG audio frame header; a length of 0 when they are none.
FrameHeader readHeader(const uchar* bytes) {
    static constexpr int rates[3] = {44100, 48000, 32000};
    // Kilobits per second by version (1, or 2 and 2.5) and layer (I, II, III).
    static constexpr int bitRates[2][3][16] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return {};
    const int version = (bytes[1] >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = 4 - ((bytes[1] >> 1) & 3);
    const int bitRateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    if (version == 1 || layer == 4 || rateIndex == 3)
        return {};
    const bool isVersion1 = version == 3;
    const int bitRate = bitRates[isVersion1 ? 0 : 1][layer - 1][bitRateIndex] * 1000;
    if (bitRate == 0)
        return {};
    const int rate = rates[rateIndex] >> (isVersion1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (bytes[2] >> 1) & 1;
    const bool isMono = (bytes[3] >> 6) == 3;
    FrameHeader header;
    header.rate = rate;
    if (layer == 1) {
        header.samples = 384;
        header.length = (12 * bitRate / rate + padding) * 4;
    } else {
        header.samples = layer == 3 && !isVersion1 ? 576 : 1152;
        header.length = header.samples / 8 * bitRate / rate + padding;
    }
    header.sideInfo = layer != 3 ? 0 : isVersion1 ? (isMono ? 17 : 32) : (isMono ? 9 : 17);
    return header;
}

} // namespace

Ref<Sound> Media::openSound(const QByteArray& mp3) {
    const double length = mp3Length(mp3);
    return length > 0 ? createSound(mp3, length) : nullptr;
}

double mp3Length(const QByteArray& mp3) {
    const auto* bytes = reinterpret_cast<const uchar*>(mp3.constData());
    const qsizetype size = mp3.size();
    qsizetype at = 0;
    // An ID3v2 tag: "ID3", version, flags and a size of four 7-bit bytes.
    if (size >= 10 && mp3.startsWith("ID3")) {
        qsizetype tagSize = 0;
        for (int i = 6; i < 10; ++i)
            tagSize = tagSize << 7 | (bytes[i] & 0x7F);
        at = 10 + tagSize + ((bytes[5] & 0x10) ? 10 : 0);
    }
    double seconds = 0;
    bool isFirst = true;
    while (at + 4 <= size) {
        const FrameHeader header = readHeader(bytes + at);
        if (header.length < 4) {
            ++at; // lost the beat: look for the next frame
            continue;
        }
        if (at + header.length > size)
            break;
        const qsizetype tagAt = at + 4 + header.sideInfo;
        const bool isInformation =
            isFirst && tagAt + 4 <= size && (mp3.mid(tagAt, 4) == "Xing" || mp3.mid(tagAt, 4) == "Info");
        if (!isInformation)
            seconds += static_cast<double>(header.samples) / header.rate;
        isFirst = false;
        at += header.length;
    }
    return seconds * 1000;
}

} // namespace lm::runtime
