/*
 * Joins, splits and checks paths as text by way of Qt's path classes. `resolvePath` accepts a path
 * that leads out of the folder, while `pathInside` puts every component through `pathSegment`
 * before it joins anything.
 */
#include "platform/runtime/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace lm::runtime {

QString resolvePath(const QString& folder, const QString& path) {
    return QDir::cleanPath(QDir(folder).filePath(path));
}

bool isFullPath(const QString& path) {
    return QDir::isAbsolutePath(path) && !path.contains(QChar::Null);
}

// Cleaning first drops a trailing slash, so "a/b/" has the parent "a", and `fileName` likewise
// gives "b" and not an empty name.
QString parentPath(const QString& path) {
    return QFileInfo(QDir::cleanPath(path)).path();
}

QString fileName(const QString& path) {
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

QString fileExtension(const QString& path) {
    return QFileInfo(path).suffix();
}

std::optional<QString> pathSegment(const QString& name) {
    const bool namesAFolder = name.isEmpty() || name == u"." || name == u"..";
    const bool hasDrive = name.size() >= 2 && name[0].isLetter() && name[1] == u':';
    if (namesAFolder || hasDrive || name.contains(u'/') || name.contains(u'\\') || name.contains(QChar::Null))
        return std::nullopt;
    return name;
}

std::optional<QString> pathInside(const QString& folder, const QString& relativePath) {
    // Only one slash comes off: "a//" keeps an empty component and is refused, as are "/a" and the
    // empty path.
    const QString path = relativePath.endsWith(u'/') ? relativePath.chopped(1) : relativePath;
    if (!std::ranges::all_of(path.split(u'/'), [](const QString& name) { return pathSegment(name).has_value(); }))
        return std::nullopt;
    return folder + u'/' + path;
}

QString fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace lm::runtime
