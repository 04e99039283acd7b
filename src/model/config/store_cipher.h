#pragma once

#include "platform/core/value.h"

namespace lm {

/// The cipher of the settings store: RC4 under the store key, one byte for each character, written as hexadecimal.
///
/// It keeps a password from a passing glance and no more, since every text meets the same key stream; the protection is
/// that only its owner can read the store. The key is the installation's `storeKey` setting. Without one, a random key
/// is made at first use and kept in "settings/store.key".
struct StoreCipher {
    StoreCipher() = delete;

    /// A text with a character above 0xFF is enciphered as UTF-8 and marked; every other keeps the plain form.
    static QString encipherText(const QString& text);
    /// Texts and XML become cipher texts; any other value stays as it is.
    static Value encipher(const Value& value);
    /// A text or XML; undefined for a text that `encipher` cannot have made.
    static Value decipher(const QString& cipherText);
};

} // namespace lm
