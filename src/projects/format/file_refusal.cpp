/*
 * Builds the message for a file that cannot be opened, with its name cut down by `shownName`
 * first.
 */
#include "projects/format/file_refusal.h"

#include "platform/codec/byte_stream.h"
#include "services/lang/term.h"

namespace lm {

QString FileRefusal::notAProject(const QString& fileName) {
    return term("REFUSED_FILE::NOT_A_PROJECT$", shownName(fileName));
}

QString FileRefusal::otherVersion(const QString& fileName) {
    return term("REFUSED_FILE::OTHER_VERSION$", shownName(fileName));
}

QString FileRefusal::damaged(const QString& fileName) {
    return term("REFUSED_FILE::DAMAGED$", shownName(fileName));
}

QString FileRefusal::noModule(const QString& fileName) {
    return term("REFUSED_FILE::NO_MODULE$", shownName(fileName));
}

QString FileRefusal::tooLarge(const QString& fileName) {
    return term("REFUSED_FILE::TOO_LARGE$", shownName(fileName));
}

// The pointer cast gives null instead of throwing, so anything but a `SizeError` counts as damage.
QString FileRefusal::forError(const QString& fileName, const std::exception& error) {
    return dynamic_cast<const codec::SizeError*>(&error) ? tooLarge(fileName) : damaged(fileName);
}

QString FileRefusal::shownName(const QString& fileName) {
    constexpr int Longest = 60;
    QString name = fileName.section('/', -1, -1, QString::SectionSkipEmpty);
    // A path with backslashes only passes the first cut whole and is cut here; `simplified` then
    // turns line breaks into spaces.
    name = name.section('\\', -1, -1, QString::SectionSkipEmpty).simplified();
    // A name of 61 characters becomes 29 + 1 + 29 = 59; keeping the tail leaves the extension
    // readable.
    if (name.size() > Longest)
        name = name.left(Longest / 2 - 1) + "…" + name.right(Longest / 2 - 1);
    return name;
}

} // namespace lm
