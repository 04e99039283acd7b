#pragma once

#include "services/kiln_zephyr_wrappers/extended_date.h"

namespace lm {

/// What loads, downloads and folder listings return, and the base of the platform's file descriptors.
class GenericFile : public Object {
public:
    explicit GenericFile(const QString& path = {});

    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    const QString& description() const { return _description; }
    void setDescription(const QString& description) { _description = description; }

    const QString& localFilePath() const { return _localFilePath; }
    /// A path that is not empty also gives `fileName`, `parent`, `extension` and, when there is none yet, `name`.
    void setLocalFilePath(const QString& path);
    const QString& nativePath() const { return _localFilePath; }
    void setNativePath(const QString& path) { setLocalFilePath(path); }
    const QString& fileName() const { return _fileName; }
    const QString& parent() const { return _parent; }
    /// Without the dot.
    virtual QString extension() const { return _extension; }
    void setExtension(const QString& extension) { _extension = extension; }

    const Ref<ExtendedDate>& creationDate() const { return _creationDate; }
    void setCreationDate(Ref<ExtendedDate> date) { _creationDate = std::move(date); }
    const Ref<ExtendedDate>& modificationDate() const { return _modificationDate; }
    void setModificationDate(Ref<ExtendedDate> date) { _modificationDate = std::move(date); }

    const QByteArray& data() const { return _data; }
    void setData(const QByteArray& data) { _data = data; }

    bool isDirectory() const;
    bool exists() const;
    std::vector<Ref<GenericFile>> getDirectoryListing() const;

    const PropertyTable& properties() const override;

private:
    QString _name;
    QString _fileName;
    QString _description = QStringLiteral("");
    QString _localFilePath;
    Ref<ExtendedDate> _creationDate;
    Ref<ExtendedDate> _modificationDate;
    QString _parent;
    QString _extension = QStringLiteral("");
    QByteArray _data;
};

} // namespace lm
