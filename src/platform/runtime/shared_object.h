#pragma once

#include "platform/core/value.h"

namespace lm::runtime {

/// A named map that persists between runs: one owner-only AMF3 file, "settings/<name>.amf" in the storage folder.
///
/// The constructor reads the file and `flush` replaces it, so keep an instance only for the length of one access.
/// A damaged file is set aside as "<name>.amf.damaged" with a warning to `problems()`, and the store starts empty.
class SharedObject {
public:
    /// Throws when the name is no `pathSegment`.
    explicit SharedObject(const QString& name);

    /// A copy of the entry; undefined when there is none.
    Value get(const QString& key) const;
    void set(const QString& key, const Value& value);
    void remove(const QString& key);
    void clear();

    /// Writes the entries to disk. A failure leaves the old file, warns `problems()` and answers false.
    bool flush() const;

    const QString& path() const { return _path; }

private:
    void setAside(const QString& reason) const;

    QString _path;
    /// Each entry is kept in its encoded form, so a record whose class alias is not registered yet survives a flush.
    Value _entries = Value::map();
};

} // namespace lm::runtime
