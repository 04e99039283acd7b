#pragma once

#include <QByteArray>

namespace lm::runtime {

/// Loads the bytes of a shared library into the program and answers one of its C functions. Throws `Error` when they
/// are no library for this program, or lack the function. Loading runs code: check the bytes first.
///
/// The code stays until the program ends, because weak references and stored callbacks can outlive any object that it
/// made. The same bytes are loaded only once.
QFunctionPointer loadFunction(const QByteArray& library, const char* name);

template <class Signature>
Signature* loadEntryPoint(const QByteArray& library, const char* name) {
    return reinterpret_cast<Signature*>(loadFunction(library, name));
}

} // namespace lm::runtime
