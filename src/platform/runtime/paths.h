#pragma once

#include <QString>

#include <optional>

/// Path arithmetic. Nothing here touches the disk.
namespace lm::runtime {

/// `path` seen from `folder`, with "." and ".." resolved. A full path stands for itself and an empty one for the
/// folder, so this is for the program's own paths only; names from outside go through `pathSegment` or `pathInside`.
QString resolvePath(const QString& folder, const QString& path);

/// False for a relative path, which would depend on where the program was started, and for one with a NUL.
bool isFullPath(const QString& path);

QString parentPath(const QString& path);

/// The last component, extension included.
QString fileName(const QString& path);

/// The text after the last dot of the file name; empty when there is no dot.
QString fileExtension(const QString& path);

/// A name from outside the program (a server's answer, an archive, a stored record) as one path component.
/// Refuses the empty name, "." and "..", and any name with a separator of either kind, a NUL or a drive prefix.
std::optional<QString> pathSegment(const QString& name);

/// A relative path from outside the program, joined to `folder`. Refuses it unless every component is a `pathSegment`;
/// one trailing "/" is allowed.
std::optional<QString> pathInside(const QString& folder, const QString& relativePath);

/// The "file:" address of a path.
QString fileUrl(const QString& path);

} // namespace lm::runtime
