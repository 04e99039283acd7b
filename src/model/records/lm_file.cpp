/*
 * Fills and describes the files that the lists show. Entries of the web API come in through
 * `readListEntry()`, which `ImageInfo::parse()` extends with its own keys, while stored records
 * pass through the property tables. Authorship follows one path: the first person becomes the
 * author, and later ones go to `modifiers`, which stays at two entries at most when filled by
 * `addModifier()`.
 */
#include "model/records/lm_file.h"

#include "model/records/module_info.h"
#include "model/records/user.h"
#include "platform/core/property_table.h"

namespace lm {

QString LMFile::extension() const {
    // The base method is called by name, because a plain `extension()` would call this override
    // again without end.
    if (!GenericFile::extension().isEmpty())
        return GenericFile::extension();
    const auto module = moduleCatalog().getModuleByFileID(fileTypeId);
    return module ? module->extension : QString();
}

void LMFile::setAuthor(Ref<Author> author) {
    // The property table also writes `author` through here, so a stored author does not replace
    // one that is already set.
    if (!_author)
        _author = std::move(author);
}

void LMFile::setLoggedUserAsAuthor() {
    const User& user = User::getInstance();
    // A new object is made instead of changing the old one, which other files may share through
    // their `Ref`.
    _author = make<Author>();
    _author->parse(user);
    // Must follow `parse()`, which sets the organization's name. An empty institution name falls
    // back to that name again.
    _author->setInstitute(user.institutionName());
}

void LMFile::addModifier(Ref<Author> modifier) {
    if (!_author)
        return setAuthor(std::move(modifier));
    if (!modifiers)
        modifiers.emplace();
    // Everything after the first entry is dropped before the new one is added: with A and B
    // stored, adding C leaves A and C. An empty list stays empty here and then holds just C.
    modifiers->resize(std::min<std::size_t>(modifiers->size(), 1));
    modifiers->push_back(std::move(modifier));
}

Ref<Author> LMFile::lastModifier() const {
    return modifiers && !modifiers->empty() ? modifiers->back() : nullptr;
}

QString LMFile::creationDateString() {
    // The new date is stored, not just shown, so later calls return the same day. This is why the
    // method is not const.
    if (!creationDate())
        setCreationDate(make<ExtendedDate>());
    return creationDate()->toDateString();
}

QString LMFile::modificationDateString() const {
    return modificationDate() ? modificationDate()->toDateString() : "--/--/--";
}

void LMFile::readListEntry(const Value& entry, const QString& hash, const QString& filesAddress,
                           QString thumbnailPattern) {
    id = entry["id"].toInt();
    setName(entry["name"].toString());
    setDescription(entry["description"].toString());
    fileHash = hash;
    fileURL = filesAddress + hash;
    // The pattern is taken by value, so `replace` changes this call's copy and the caller can use
    // its pattern for the next entry.
    thumbPath = thumbnailPattern.replace("{hash}", hash);
    setCreationDate(make<ExtendedDate>(entry["creation_date"]));
    setModificationDate(make<ExtendedDate>(entry["modification_date"]));
}

Value LMFile::storedModifiers() const {
    const Value stored = toValue(modifiers);
    // `list` points into `stored`, so the type and alias set here go out with the returned value.
    // They mark the list as a typed vector of "Author" records. A file without modifiers gives no
    // list and skips this.
    if (const auto list = stored.asList()) {
        list->type = ValueList::Type::ObjectVector;
        list->elementAlias = "Author";
    }
    return stored;
}

void LMFile::readModifiers(const Value& list) {
    modifiers = fromValue<decltype(modifiers)>(list);
    // Null entries are removed so that `lastModifier()` does not return null while the list still
    // holds a person.
    if (modifiers)
        std::erase(*modifiers, nullptr);
}

const PropertyTable& LMFile::properties() const {
    static const PropertyTable table{GenericFile::properties(),
                                     {
                                         property("id", &LMFile::id),
                                         property("fileTypeId", &LMFile::fileTypeId),
                                         property("fileHash", &LMFile::fileHash),
                                         property("fileURL", &LMFile::fileURL),
                                         property("thumbPath", &LMFile::thumbPath),
                                         property("jpgThumb", &LMFile::jpgThumb),
                                         property("editModus", &LMFile::editModus),
                                         property("isSelectedInEditMode", &LMFile::isSelectedInEditMode),
                                         property("isLocalFile", &LMFile::isLocalFile),
                                         property("author", &LMFile::author, &LMFile::setAuthor),
                                         property("modifiers", &LMFile::storedModifiers, &LMFile::readModifiers),
                                     }};
    return table;
}

Ref<ImageInfo> ImageInfo::parse(const Value& entry, const QString& imagesAddress, const QString& thumbnailPattern) {
    auto image = make<ImageInfo>();
    image->readListEntry(entry, entry["image_hash"].toString(), imagesAddress, thumbnailPattern);
    // For images, the file type comes from "creator_id"; `ProjectFile::parse()` takes it from
    // "module_id".
    image->fileTypeId = entry["creator_id"].toInt();
    image->imageExtension = entry["image_extension"].toString();
    return image;
}

const PropertyTable& ImageInfo::properties() const {
    static const PropertyTable table{LMFile::properties(),
                                     {
                                         property("imageData", &ImageInfo::imageData),
                                         property("thumbData", &ImageInfo::thumbData),
                                         property("imageExtension", &ImageInfo::imageExtension),
                                     }};
    return table;
}

} // namespace lm
