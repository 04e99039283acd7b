/*
 * Packs a frame state into a compact binary record and unpacks it again, while keeping a limit on
 * the memory that decoded extras may use. `encode` and `decode` must handle the same fields in the
 * same order, because nothing but the leading flags tells which fields follow. Quantised
 * translations mean something only against `boundary`, so it has to hold the same range for both
 * directions. Extras that are not empty are read through a `FrameExtrasBudget`, which callers pass
 * from record to record so that the limit covers their sum.
 */
#include "animator/codec/animable_state_encoder.h"

#include "animator/records/lesson_bounds.h"
#include "platform/codec/amf3.h"
#include "platform/core/global.h"

namespace lm::animator {
namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Log10E = 0.4342944819032518;
// The translation range uses every unsigned 16-bit step; scale has half as many because its sign
// takes the other half.
constexpr int TranslationSteps = 65535;
constexpr int ScaleSteps = 32767;

Global<bool> preciseMatrix;

/// The AMF3 form of an empty anonymous object, which nearly every state's extras are.
const QByteArray EmptyExtras = QByteArray::fromHex("0a0b0101");

} // namespace

FrameExtrasBudget::FrameExtrasBudget(qsizetype bound) : _bound(bound), _left(bound) {}

FrameExtrasBudget::FrameExtrasBudget() : FrameExtrasBudget(LessonBounds::MaxFrameExtrasMemory) {}

void FrameExtrasBudget::refuse() const {
    // The bound is in bytes; shifting by 20 turns it into MiB for the message.
    throw codec::SizeError(QString("The frame states' extras would take more than %1 MiB; a recording's may take at "
                                   "most that")
                               .arg(_bound >> 20));
}

// Charges one value by how far the reader's memory count grows. With a bound of 100, a first value
// taking 30 leaves 70 for the next, even if another reader reads it.
Value FrameExtrasBudget::read(codec::Amf3Reader& input) {
    if (_left <= 0)
        refuse();
    const qsizetype before = input.memoryUsed();
    // The limit is set relative to what this reader has used already, as its count covers
    // everything it has read.
    input.memoryLimit = before + _left;
    Value value;
    try {
        value = input.readValue();
    } catch (const codec::SizeError&) {
        // A value that goes over uses up the whole budget, so later calls are refused at once and
        // `spent` answers the full bound.
        _left = 0;
        refuse();
    }
    _left -= input.memoryUsed() - before;
    return value;
}

// Returns a reference, so callers both read and set the switch through it.
bool& AnimableStateEncoder::forcePreciseMatrix() {
    return *preciseMatrix;
}

// Spreads the range over 65535 steps: with 0 to 10, the value 5 gives 32767.5, rounded up to
// 32768, which reads back as about 5.00008.
std::uint16_t AnimableStateEncoder::compressTranslation(double min, double max, double value) {
    // An axis without extent would divide by zero. Step 0 is enough, because
    // `uncompressTranslation` then gives `min` for any step.
    if (max - min == 0)
        return 0;
    const double steps = roundHalfUp(TranslationSteps / (max - min) * (value - min));
    // The clamp has to come before the cast, which would wrap round: 65536 would become 0.
    return static_cast<std::uint16_t>(toInt(std::clamp(valueOr(steps, 0), 0.0, double(TranslationSteps))));
}

double AnimableStateEncoder::uncompressTranslation(double min, double max, std::uint16_t n) {
    return (max - min) * n / TranslationSteps + min;
}

// Maps -Pi to 0 and Pi to 65534. The even maximum gives angle 0 a whole step of its own, 32767;
// with 65535 it would fall between two steps. An angle outside that range is held at the end, not
// turned round, so callers pass one within it.
std::uint16_t AnimableStateEncoder::compressRotation(double radians) {
    const double steps = roundHalfUp((radians + Pi) * EVEN_MAX_USHORT / (2 * Pi));
    return static_cast<std::uint16_t>(toInt(std::clamp(valueOr(steps, 0), 0.0, double(EVEN_MAX_USHORT))));
}

double AnimableStateEncoder::uncompressRotation(std::uint16_t n) {
    return 2 * Pi * n / EVEN_MAX_USHORT - Pi;
}

// Stores the decimal logarithm of the magnitude, with the sign carried by the step. A factor of
// 100 has exponent 2, so (2 + 10) / 20 * 32767 = 19660.2 gives step 19660, which reads back as
// about 99.97.
std::int16_t AnimableStateEncoder::compressScale(double factor) {
    if (factor == 0 || std::isnan(factor))
        return 0;
    const double sign = factor < 0 ? -1 : 1;
    const double exponent =
        std::clamp(std::log(std::abs(factor)) * Log10E, double(LOG_RANGE_MIN), double(LOG_RANGE_MAX));
    const int steps = roundToInt((exponent - LOG_RANGE_MIN) / (LOG_RANGE_MAX - LOG_RANGE_MIN) * ScaleSteps * sign);
    // 0 stands for a scale of 0, so the smallest magnitudes keep one step.
    return static_cast<std::int16_t>(steps == 0 ? toInt(sign) : steps);
}

double AnimableStateEncoder::uncompressScale(std::int16_t n) {
    // Step 0 has to be caught here, since the formula below would turn it into 1e-10.
    if (n == 0)
        return 0;
    const double sign = n < 0 ? -1 : 1;
    return std::pow(10.0, double(LOG_RANGE_MAX - LOG_RANGE_MIN) * std::abs(n) / ScaleSteps + LOG_RANGE_MIN) * sign;
}

QByteArray AnimableStateEncoder::encode(const AnimableState& state) const {
    std::uint16_t flags = state.flags;
    // The flag is set on a local copy, so the state itself stays unchanged. A state that already
    // has the flag is written whole even while the switch is off.
    if (forcePreciseMatrix())
        flags |= AnimableState::FLAG_PRECISE_MATRIX;

    codec::Amf3Writer output;
    output.write<std::uint16_t>(flags);
    // The whole matrix takes 64 bytes and the quantised form 18. With the flags and empty extras,
    // a record without a clip is 70 or 24 bytes long.
    if (flags & AnimableState::FLAG_PRECISE_MATRIX) {
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                output.write<float>(static_cast<float>(state.transform[column][row]));
    } else {
        // Only position, rotation and scale survive this form. Rotation is in degrees here, so it
        // is converted for `compressRotation`.
        const auto placement = engine::decompose(state.transform);
        for (int axis = 0; axis < 3; ++axis)
            output.write<std::uint16_t>(
                compressTranslation(boundary[MIN_X + axis], boundary[MAX_X + axis], placement.position[axis]));
        for (int axis = 0; axis < 3; ++axis)
            output.write<std::uint16_t>(compressRotation(toRadians(placement.rotation[axis])));
        for (int axis = 0; axis < 3; ++axis)
            output.write<std::int16_t>(compressScale(placement.scale[axis]));
    }
    // Undefined extras and an empty map are written alike, as the fixed bytes that `decode`
    // recognises.
    if (state.extras.isMap() && state.extras.asMap()->size() > 0)
        output.writeValue(state.extras);
    else
        output.writeBytes(EmptyExtras);
    if (flags & AnimableState::FLAG_ISANIMATED) {
        output.writeText(state.aniNode);
        output.write<std::int32_t>(state.aniTime);
    }
    return output.bytes();
}

Ref<AnimableState> AnimableStateEncoder::decode(const QByteArray& bytes) const {
    FrameExtrasBudget budget;
    return decode(bytes, budget);
}

Ref<AnimableState> AnimableStateEncoder::decode(const QByteArray& bytes, FrameExtrasBudget& budget) const {
    codec::Amf3Reader input(bytes);
    // Has to be set before the extras are read, as they are the part that can name classes.
    input.refusesUnknownAliases = true;
    auto state = make<AnimableState>();
    state->flags = input.read<std::uint16_t>();
    if (state->getFlag(AnimableState::FLAG_PRECISE_MATRIX)) {
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                state->transform[column][row] = input.read<float>();
    } else {
        engine::Placement placement;
        for (int axis = 0; axis < 3; ++axis)
            placement.position[axis] =
                uncompressTranslation(boundary[MIN_X + axis], boundary[MAX_X + axis], input.read<std::uint16_t>());
        for (int axis = 0; axis < 3; ++axis)
            placement.rotation[axis] = toDegrees(uncompressRotation(input.read<std::uint16_t>()));
        for (int axis = 0; axis < 3; ++axis)
            placement.scale[axis] = uncompressScale(input.read<std::int16_t>());
        state->transform = engine::compose(placement);
    }
    // Looks ahead without moving the reader. Empty extras are stepped over without parsing, cost
    // no budget and leave `extras` undefined, so such records still decode after the budget is
    // spent.
    if (QByteArrayView(bytes).sliced(input.position()).startsWith(EmptyExtras)) {
        input.readBytes(EmptyExtras.size());
    } else {
        const Value extras = budget.read(input);
        // A value that is no map is dropped, but it has been read, so the reader stands at the
        // clip name that may follow.
        if (extras.isMap())
            state->extras = extras;
    }
    if (state->getFlag(AnimableState::FLAG_ISANIMATED)) {
        state->aniNode = input.readText();
        state->aniTime = input.read<std::int32_t>();
    }
    return state;
}

} // namespace lm::animator
