/*
 * Keeps a module's state either in memory or as a part of a file, and compares the version that
 * wrote it. The stored property "data" goes through `bytes` and `setBytes`, so writing a record
 * expands a state left in its file, and reading one puts the state in memory.
 */
#include "model/records/serialized_object.h"

#include "model/records/version_data.h"
#include "platform/core/property_table.h"

namespace lm {
namespace {

// A missing part counts as zero: "1.5" becomes "001005000" and so 1005000. The order holds while
// no part has more than three digits.
std::int64_t numericForm(const QString& version) {
    QString digits;
    for (int part = 0; part < 3; ++part)
        digits += version.section('.', part, part).rightJustified(3, '0');
    return toInt64(leadingDigits(digits));
}

} // namespace

std::int64_t SerializedObject::numVersion() const {
    return numericForm(version);
}

int SerializedObject::matchVersion(const QStringList& versions) const {
    const int last = static_cast<int>(versions.size()) - 1;
    // For 1.6.0 and the list 1.0, 1.5, 2.0 the second range fits, 1005000 <= 1006000 < 2000000,
    // which gives 1.
    for (int i = 0; i < last; ++i)
        if (numericForm(versions[i]) <= numVersion() && numVersion() < numericForm(versions[i + 1]))
            return i;
    return last;
}

QByteArray SerializedObject::bytes() const {
    return isInFile() ? _inFile->bytes() : data;
}

void SerializedObject::leaveInFile(codec::ExpandedPart part) {
    data.clear();
    _inFile = std::move(part);
}

void SerializedObject::setBytes(const QByteArray& bytes) {
    data = bytes;
    // Without this, setting empty bytes would bring the state in the file back, because `isInFile`
    // asks only for a part and an empty `data`.
    _inFile.reset();
}

Ref<SerializedObject> SerializedObject::copy() const {
    auto copy = make<SerializedObject>();
    copy->version = version;
    copy->moduleName = moduleName;
    copy->isReadyForSaving = isReadyForSaving;
    copy->data = data;
    copy->_inFile = _inFile;
    return copy;
}

const PropertyTable& SerializedObject::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("version", &SerializedObject::version),
                                         property("moduleName", &SerializedObject::moduleName),
                                         property("isReadyForSaving", &SerializedObject::isReadyForSaving),
                                         property("data", &SerializedObject::bytes, &SerializedObject::setBytes),
                                     }};
    return table;
}

} // namespace lm
