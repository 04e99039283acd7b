#pragma once

#include <QString>
#include <QTextStream>

namespace lm::tools {

/// The ids of the sample module's models, as the app data lists them.
struct SampleModels {
    static inline const QString ATOM = "praxel.female.atom";
    static inline const QString MOLECULE = "praxel.molecule";
    static inline const QString CRYSTAL = "praxel.crystal";
    /// Test material, made from the crystal: an encoder that nothing knows, half of its bytes, none at all.
    static inline const QString UNKNOWN = "praxel.unknown";
    static inline const QString TRUNCATED = "praxel.truncated";
    static inline const QString EMPTY = "praxel.empty";
    /// The module's own resources.
    static inline const QString APP_DATA = "praxel.appdata";
    static inline const QString ATLAS_XML = "praxel.atlas.xml";
    static inline const QString ATLAS_PNG = "praxel.atlas.png";
    static inline const QString ABOUT = "praxel.about";
};

/// Writes the sample lesson module "praxel" into `folder`: "app-data.xml" and one "models/<id>.lpl" recording file
/// per model, whose state is the lesson payload; and all of it with the module's icon atlas and notes as the service
/// offers them, in "resources". False, with the reason on `err`, when a file cannot be written.
bool makeSampleLessons(const QString& folder, QTextStream& err);

/// Writes the tests' damaged models into `folder` in the same layout, with the catalogue that the tests read: the
/// sample's models and a group of the damaged ones.
bool makeDamagedLessons(const QString& folder, QTextStream& err);

} // namespace lm::tools
