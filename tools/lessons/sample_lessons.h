#pragma once

#include <QString>
#include <QTextStream>

namespace lm::tools {

/// The ids of the sample module's models, as the app data lists them.
struct SampleModels {
    static inline const QString ATOM = "praxel.female.atom";
    static inline const QString MOLECULE = "praxel.molecule";
    static inline const QString CRYSTAL = "praxel.crystal";
    /// Made from the crystal: an encoder that nothing knows, half of its bytes, none at all.
    static inline const QString UNKNOWN = "praxel.unknown";
    static inline const QString TRUNCATED = "praxel.truncated";
    static inline const QString EMPTY = "praxel.empty";
};

/// Writes the sample lesson module "praxel" into `folder`: "app-data.xml" and one "models/<id>.lpl" recording file
/// per model, whose state is the lesson payload. False, with the reason on `err`, when a file cannot be written.
bool makeSampleLessons(const QString& folder, QTextStream& err);

} // namespace lm::tools
