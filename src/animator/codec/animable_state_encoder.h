#pragma once

#include "animator/codec/animable_state.h"

#include <array>

namespace lm::codec {
class Amf3Reader;
}

namespace lm::animator {

/// What the extras of the frame states read from one file may still take: every frame record read from the file's
/// timelines spends from the one budget, so that many records, each small, cannot together build more than one file
/// may hold (`LessonBounds::MaxFrameExtrasMemory`).
class FrameExtrasBudget {
public:
    explicit FrameExtrasBudget(qsizetype bound);
    FrameExtrasBudget();

    /// Reads one AMF3 value, spending what it takes; throws `codec::SizeError` once the budget is spent.
    Value read(codec::Amf3Reader& input);
    qsizetype spent() const { return _bound - _left; }

private:
    [[noreturn]] void refuse() const;

    qsizetype _bound;
    qsizetype _left;
};

/// Turns one frame state into a short big-endian record and back: flags, the transform (nine quantised 16-bit numbers
/// against the timeline's translation range, or sixteen floats), the extras as one AMF3 value, then the animator's
/// clip and time when it played one.
///
/// Angles and scales are quantised: a scale of 1 reads back as about 1.0007, one step being a factor of 1.0014.
class AnimableStateEncoder {
public:
    enum Bound { MIN_X, MIN_Y, MIN_Z, MAX_X, MAX_Y, MAX_Z };
    static constexpr int LOG_RANGE_MIN = -10;
    static constexpr int LOG_RANGE_MAX = 10;
    static constexpr int EVEN_MAX_USHORT = 65534;

    /// Every encoder writes the whole matrix while it is on.
    static bool& forcePreciseMatrix();

    QByteArray encode(const AnimableState& state) const;
    /// Reads one record from the start; throws `FormatError` for one that ends early or holds an unknown class, and
    /// `codec::SizeError` when its extras would take more than `budget` has left.
    Ref<AnimableState> decode(const QByteArray& bytes, FrameExtrasBudget& budget) const;
    /// With a budget of its own: a file's whole budget for this one record.
    Ref<AnimableState> decode(const QByteArray& bytes) const;

    /// A value outside the range is held at its edge.
    static std::uint16_t compressTranslation(double min, double max, double value);
    static double uncompressTranslation(double min, double max, std::uint16_t n);
    static std::uint16_t compressRotation(double radians);
    static double uncompressRotation(std::uint16_t n);
    /// Magnitudes are held within 1e-10 to 1e10; 0 and NaN give 0.
    static std::int16_t compressScale(double factor);
    static double uncompressScale(std::int16_t n);

    /// The translation range of the timeline, set by its owner.
    std::array<double, 6> boundary{};
};

} // namespace lm::animator
