#pragma once

#include "lessons/catalogue/lpl_asset.h"

namespace lm::lessons {

/// What a lesson module offers, built from its app data: the models of the version entry that fits the running
/// module, the taxonomy that groups them, and the links between the two.
class LessonCatalogue {
public:
    static inline const QString LPL_UNAVAILABLE_THUMBID = "lpl.unavailable";
    static inline const QString MissingVersions =
        "Required <versions> tag not found in module's app-data.xml resource (legacy code).";

    /// 1, 0 or -1 by the first three dotted numbers; a missing or unreadable part counts as 0.
    static int compareVersions(const QString& a, const QString& b);
    /// The index of the entry that fits: an equal one, else the one before the first greater one (or the first), else
    /// the last; -1 for no entries.
    static int chooseEntry(const QStringList& entries, const QString& moduleVersion);

    LPLModel& models() { return _models; }
    TaxonomyModel& taxonomy() { return _taxonomy; }
    const std::vector<Ref<ILPLAsset>>& resetList() const { return _resetList; }

    /// Builds the catalogue. Answers the reason when the app data has no versions, leaving the catalogue empty but
    /// usable; an entry without models gives no models.
    QString parseAppData(const codec::XmlElement& appData, const QString& moduleVersion);
    /// The app data's models are the ones offered again.
    void resetAssetsList();
    void destroy();

private:
    LPLModel _models;
    TaxonomyModel _taxonomy;
    std::vector<Ref<ILPLAsset>> _resetList;
};

} // namespace lm::lessons
