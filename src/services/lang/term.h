#pragma once

#include "services/lang/terms.h"

namespace lm {

/// The text of a key in the active language. The build checks that every literal key has a text in every language.
inline QString term(const QString& key, const Replacement& replaceWith = {}, bool stripSpeechTags = false) {
    return Terms::translate(key, replaceWith, stripSpeechTags);
}

/// Marks a key that reaches `term` through a table or a variable, so that the build checks it too.
constexpr const char* termKey(const char* key) {
    return key;
}

} // namespace lm
