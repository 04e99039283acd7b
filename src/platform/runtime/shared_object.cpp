/*
 * Keeps a named store of values in one AMF3 file. The constructor reads the file, the entries are
 * then read and changed in memory, and only flush writes them back. Each value is encoded by
 * itself within the encoded map, so a damaged value costs just its own entry.
 */
#include "platform/runtime/shared_object.h"

#include "platform/codec/amf3.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/storage_faults.h"

namespace lm::runtime {

SharedObject::SharedObject(const QString& name) : _path(storagePath("settings") + u'/' + name + ".amf") {
    // A name that is turned down throws before any file is read or moved.
    if (!pathSegment(name))
        throw Error(QStringLiteral("SharedObject: \"%1\" cannot name a store.").arg(name));
    if (!exists(_path))
        return;
    try {
        const Value entries = codec::decodeAmf3(readFile(_path));
        if (!entries.isMap())
            throw Error("It holds no map.");
        _entries = entries;
    } catch (const Error& error) {
        setAside(error.message());
    }
}

Value SharedObject::get(const QString& key) const {
    try {
        // Each call decodes anew, so changing a returned value does not reach the store until it
        // is handed to set.
        return _entries.contains(key) ? codec::decodeAmf3(_entries[key].toBytes()) : Value();
    } catch (const Error& error) {
        problems().warn("SharedObject.get()",
                        QStringLiteral("%1 in %2 is damaged: %3").arg(key, _path, error.message()));
        return {};
    }
}

void SharedObject::set(const QString& key, const Value& value) {
    _entries.set(key, codec::encodeAmf3(value));
}

void SharedObject::remove(const QString& key) {
    _entries.asMap()->remove(key);
}

void SharedObject::clear() {
    _entries = Value::map();
}

bool SharedObject::flush() const {
    try {
        writeFile(_path, codec::encodeAmf3(_entries), FileAccess::OwnerOnly);
        return true;
    } catch (const Error& error) {
        problems().warn("SharedObject.flush()", error.message());
        // A failed write is not thrown: the caller gets false, and the entries stay in memory for
        // another try.
        storageFaults().noteWriteFailure(_path, error.message());
        return false;
    }
}

void SharedObject::setAside(const QString& reason) const {
    QString message = QStringLiteral("%1 is damaged and is set aside: %2").arg(_path, reason);
    try {
        // Without the move, the next flush would write over the damaged data.
        moveFile(_path, _path + ".damaged");
    } catch (const Error& error) {
        message += u' ' + error.message();
    }
    problems().warn("SharedObject()", message);
}

} // namespace lm::runtime
