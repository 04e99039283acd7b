/*
 * Turns a payload's encoder id into a new encoder, or into the type of lesson that the payload
 * holds.
 */
#include "animator/codec/encoders.h"

namespace lm::animator {

Ref<IAnimationEncoder> Encoders::getEncoder(const QString& id) {
    if (id == AnimationEncoderV001::VERSION || id == AnimationEncoderV001::VERSION_LEGACY)
        return make<AnimationEncoderV001>();
    if (id == WhiteboardEncoderV001::VERSION)
        return make<WhiteboardEncoderV001>();
    return nullptr;
}

QString Encoders::getLPLType(const LPLData& payload) {
    const QString& id = payload.encoder_id;
    // Types go by prefix, encoders by the whole id: "SA_0.02" is typed here though getEncoder
    // gives null for it.
    if (id == AnimationEncoderV001::VERSION_LEGACY || id.startsWith("SA_"))
        return LPLType::SCENEANIMATION;
    if (id.startsWith("SAX_"))
        return LPLType::SCENEANIMATIONEXT;
    if (id.startsWith("WBA_"))
        return LPLType::WHITEBOARDANIMATION;
    return "";
}

} // namespace lm::animator
