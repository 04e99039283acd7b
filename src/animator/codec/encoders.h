#pragma once

#include "animator/codec/animation_encoder.h"
#include "animator/data/lpl_data.h"

namespace lm::animator {

/// Makes the encoder that a payload names.
struct Encoders {
    static inline const QString LATEST_SA_ENCODER = AnimationEncoderV001::VERSION;
    static inline const QString LATEST_WB_ENCODER = WhiteboardEncoderV001::VERSION;

    /// A new encoder for "0.01", "SA_0.01" or "WBA_0.01", matched whole; null for any other id.
    static Ref<IAnimationEncoder> getEncoder(const QString& id);
    /// "SA", "SAX", "WBA" or the empty text, by the payload's encoder id.
    static QString getLPLType(const LPLData& payload);
};

} // namespace lm::animator
