#pragma once

#include <QByteArray>

namespace lm::whiteboard {

/// Turns captured sound, 32-bit floats in big-endian order, into a whole WAV file of signed 16-bit samples.
///
/// The buffer that `encode` returns belongs to the encoder and is overwritten by the next call: copy it to keep it.
class WaveEncoder {
public:
    /// Each sample is multiplied by this before it is written.
    explicit WaveEncoder(double volume = 1) : _volume(volume) {}

    /// The samples are not interleaved here: for more than one channel they must come interleaved already. Samples
    /// beyond full scale are clamped, NaN is written as silence, and bytes after the last whole float are ignored.
    const QByteArray& encode(const QByteArray& samples, int channels = 2, int rate = 44100);

private:
    double _volume;
    QByteArray _output;
    QByteArray _samples;
};

} // namespace lm::whiteboard
