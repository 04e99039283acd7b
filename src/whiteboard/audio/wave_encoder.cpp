/*
 * Converts the floats to 16-bit samples in one buffer, then builds header and samples in another.
 * Both buffers are members and are resized on every call, so nothing of the former file remains.
 * All numbers are written in little-endian order, whatever the machine.
 */
#include "whiteboard/audio/wave_encoder.h"

#include <QtEndian>

#include <cmath>

namespace lm::whiteboard {
namespace {

constexpr int BitsPerSample = 16;
constexpr int HeaderSize = 44;

void put32(char* at, quint32 value) {
    qToLittleEndian(value, at);
}

void put16(char* at, quint16 value) {
    qToLittleEndian(value, at);
}

} // namespace

const QByteArray& WaveEncoder::encode(const QByteArray& samples, int channels, int rate) {
    const qsizetype count = samples.size() / 4;
    _samples.resize(count * 2);
    const double scale = 32767 * _volume;
    for (qsizetype i = 0; i < count; ++i) {
        const float sample = qFromBigEndian<float>(samples.constData() + i * 4);
        // NaN is caught first because clamp would let it through, and its conversion to an integer
        // is undefined. At volume 1, 0.5 gives 16383.5 and is cut to 16383, while 2.0 is held at
        // 32767.
        const double scaled = std::isnan(sample) ? 0.0 : std::clamp(sample * scale, -32767.0, 32767.0);
        put16(_samples.data() + i * 2, static_cast<quint16>(static_cast<qint16>(std::trunc(scaled))));
    }

    const auto dataSize = static_cast<quint32>(_samples.size());
    const int bytesPerSample = BitsPerSample / 8;
    _output.resize(HeaderSize);
    char* header = _output.data();
    std::memcpy(header, "RIFF", 4);
    // The size leaves out the first 8 of the 44 header bytes: four samples make 8 data bytes, so
    // 44 is written for a file of 52.
    put32(header + 4, 36 + dataSize);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1);
    put16(header + 22, static_cast<quint16>(channels));
    put32(header + 24, static_cast<quint32>(rate));
    put32(header + 28, static_cast<quint32>(rate * channels * bytesPerSample));
    put16(header + 32, static_cast<quint16>(channels * bytesPerSample));
    put16(header + 34, BitsPerSample);
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, dataSize);
    _output.append(_samples);
    return _output;
}

} // namespace lm::whiteboard
