#include "services/kiln_zephyr_wrappers/generic_file.h"

#include "platform/core/property_table.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"

namespace lm {

GenericFile::GenericFile(const QString& path) {
    setLocalFilePath(path);
}

void GenericFile::setLocalFilePath(const QString& path) {
    _localFilePath = path;
    if (path.isEmpty())
        return;
    const qsizetype separator = path.lastIndexOf(path.contains(u'\\') ? u'\\' : u'/');
    _fileName = path.mid(separator + 1);
    _parent = path.left(std::max<qsizetype>(separator, 0));
    const qsizetype dot = _fileName.lastIndexOf(u'.');
    _extension = dot < 0 ? QStringLiteral("") : _fileName.mid(dot + 1);
    if (_name.isEmpty())
        _name = dot < 0 ? _fileName : _fileName.left(dot);
}

bool GenericFile::isDirectory() const {
    return !_localFilePath.isEmpty() && FileHandler::isDirectory(_localFilePath);
}

bool GenericFile::exists() const {
    return FileHandler::fileExists(_localFilePath);
}

std::vector<Ref<GenericFile>> GenericFile::getDirectoryListing() const {
    return FileHandler::getDirectoryListing(_localFilePath);
}

const PropertyTable& GenericFile::properties() const {
    // The paths come before the extension, which setting them would overwrite.
    static const PropertyTable table{
        Object::properties(),
        {property("name", &GenericFile::_name), property("description", &GenericFile::_description),
         property("localFilePath", &GenericFile::localFilePath, &GenericFile::setLocalFilePath),
         property("nativePath", &GenericFile::nativePath, &GenericFile::setNativePath),
         property("creationDate", &GenericFile::_creationDate),
         property("modificationDate", &GenericFile::_modificationDate),
         property("extension", &GenericFile::extension, &GenericFile::setExtension),
         property("data", &GenericFile::_data)}};
    return table;
}

} // namespace lm
