#pragma once

#include "lessons/module/lpl_module_base.h"

namespace lm::lessons {

/// The sample lesson module: lessons on matter (an atom, a water molecule, a crystal cell) that the local service
/// offers beside the table. Its app data, atlas and notes are the service's versioned resources "praxel.*"; its models
/// are resources named by their ids.
class PraxelModule final : public LPLModuleBase {
public:
    static inline const QString VERSION = QStringLiteral("2.1");
    /// The name under which module lists offer it.
    static inline const QString CLASS_NAME = QStringLiteral("praxel.PraxelModule");

    struct Resources {
        static inline const QString APP_DATA = "praxel.appdata";
        static inline const QString ATLAS_XML = "praxel.atlas.xml";
        static inline const QString ATLAS_PNG = "praxel.atlas.png";
        static inline const QString ABOUT = "praxel.about";
    };
    /// The extra that holds the module's notes.
    static inline const QString ABOUT_EXTRA = "about";

protected:
    QString assetContextId() const override { return "praxel"; }
    void queueAssets(LPLModuleInitializer& initializer) override;
};

} // namespace lm::lessons
