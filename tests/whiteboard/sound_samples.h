/*
 * Builds and reads raw sound bytes for tests: tones made from a sine become big-endian float
 * blocks, while the readers pick little-endian integers out of WAV bytes at offsets the caller
 * must keep inside the buffer.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace lm::test {

/// Captured sound as the microphone gives it: big-endian floats.
inline QByteArray floatBlock(std::span<const float> samples) {
    QByteArray bytes(static_cast<qsizetype>(samples.size() * 4), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i)
        qToBigEndian(samples[i], bytes.data() + i * 4);
    return bytes;
}

// Level is the peak, and a fraction of a sample is dropped: 0.5 s at 44100 gives 22050.
inline std::vector<float> tone(double frequency, double seconds, double level, int rate = 44100) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(level * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    return samples;
}

// Index counts 16-bit values after the header: index 3 reads bytes 50 and 51.
inline qint16 wavSample(const QByteArray& wav, int index, int dataOffset = 44) {
    return qFromLittleEndian<qint16>(wav.constData() + dataOffset + index * 2);
}

inline quint32 le32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

inline quint16 le16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

} // namespace lm::test
