#pragma once

#include "platform/codec/stream_decompressor.h"
#include "platform/core/object.h"

#include <QStringList>

namespace lm {

/// A module's saved state inside a project or recording. Stored as "SerializedObject".
class SerializedObject : public Object {
public:
    /// The version with three digits for each of its first three parts: "1.5.892" gives 1005892.
    std::int64_t numVersion() const;
    /// The index of the last of the ascending `versions` that this state's has reached. The last index also stands for
    /// a version below all of them; -1 for an empty list.
    int matchVersion(const QStringList& versions) const;

    const PropertyTable& properties() const override;

    /// The module's version, or for a recording the id of its encoder.
    QString version;
    QString moduleName;
    /// False while the module is still filling `data`; saving waits for it.
    bool isReadyForSaving = true;
    /// Set, with `isReadyForSaving`, when the module could not finish `data`: saving gives up. Not stored.
    bool hasFailed = false;
    /// The state as a module wrote it. Empty for a large state read from a file, which stays in the file (see
    /// `leaveInFile`): read it with `bytes` or `reader`, which serve both.
    QByteArray data = "";

    /// The state's bytes: `data`, or the state left in its file, expanded whole. Whatever is stored or copied of this
    /// record (its property "data") is these, so no copy loses a state left in its file.
    QByteArray bytes() const;
    /// A reader of the same bytes: over `data` in memory, or over the file's bytes as they are expanded again, a piece
    /// at a time, so that a module may read a large state without ever holding it whole. `Reader` is
    /// `codec::ByteReader` or one of its kind.
    template <class Reader = codec::ByteReader>
    Reader reader() const {
        return isInFile() ? Reader(_inFile->source()) : Reader(data);
    }
    qsizetype size() const { return isInFile() ? _inFile->length : data.size(); }
    bool isEmpty() const { return size() == 0; }

    /// The state is where `part` says, in a file that was read: `data` is left empty, and a new `data` takes its place.
    void leaveInFile(codec::ExpandedPart part);
    /// Whether the state is left in its file.
    bool isInFile() const { return _inFile && data.isEmpty(); }
    /// A record of the same state that shares its bytes, `data` or those of its file: nobody changes either in place.
    Ref<SerializedObject> copy() const;

private:
    void setBytes(const QByteArray& bytes);

    std::optional<codec::ExpandedPart> _inFile;
};

} // namespace lm
