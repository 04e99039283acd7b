#pragma once

#include "platform/core/object.h"
#include "platform/core/value.h"

namespace lm {

/// What "LBLEVT___REQUEST_MODELS_LABELDATA" carries: whoever holds the labels of the lesson on screen puts their dump
/// into `labelData`. It stays null when nobody answers.
class LabelDataRequest final : public Object {
public:
    Value labelData;
};

} // namespace lm
