#pragma once

#include "model/records/author.h"
#include "services/kiln_zephyr_wrappers/generic_file.h"

#include <optional>

namespace lm {

/// Stored as "LMDate", without members.
class LMDate final : public ExtendedDate {
public:
    using ExtendedDate::ExtendedDate;
};

/// A file of the platform, in the cloud or on this device, as the lists show it.
class LMFile : public GenericFile {
public:
    /// The id of a file that exists, but not in the cloud.
    static constexpr int LocalId = -10;

    /// The stored one, or else that of the module with this `fileTypeId`; null when there is neither.
    QString extension() const override;

    const Ref<Author>& author() const { return _author; }
    /// Takes effect only while the file has no author.
    void setAuthor(Ref<Author> author);
    /// Replaces the author, whoever it was.
    void setLoggedUserAsAuthor();
    /// `modifiers` keeps the first and the latest. On a file without an author, this one becomes the author instead.
    void addModifier(Ref<Author> modifier);
    Ref<Author> lastModifier() const;

    /// As "09/12/2020". A file without a creation date gets the present moment.
    QString creationDateString();
    QString modificationDateString() const;

    const PropertyTable& properties() const override;

    /// The id in the cloud, `LocalId`, or 0 for a file that was never saved.
    int id = 0;
    int fileTypeId = 0;
    QString fileHash;
    QString fileURL;
    /// The address of the thumbnail.
    QString thumbPath;
    QByteArray jpgThumb;
    /// The list that shows the file is in its multi-select mode.
    bool editModus = false;
    bool isSelectedInEditMode = false;
    bool isLocalFile = false;
    std::optional<std::vector<Ref<Author>>> modifiers;

protected:
    /// Reads what the entries of all the web API's lists share. "{hash}" in the pattern stands for the file's hash.
    void readListEntry(const Value& entry, const QString& hash, const QString& filesAddress, QString thumbnailPattern);

private:
    Value storedModifiers() const;
    void readModifiers(const Value& list);

    Ref<Author> _author;
};

/// An entry of the file lists; every one is an `LMFile`.
using ILMFile = LMFile;

/// An image in the cloud. Stored as "ImageInfo".
class ImageInfo final : public LMFile {
public:
    /// From one entry of the web API's image list.
    static Ref<ImageInfo> parse(const Value& entry, const QString& imagesAddress, const QString& thumbnailPattern);

    const PropertyTable& properties() const override;

    QByteArray imageData;
    QByteArray thumbData;
    QString imageExtension;
};

} // namespace lm
