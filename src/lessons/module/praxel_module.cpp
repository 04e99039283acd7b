/*
 * Chains the module's app data, atlas XML, atlas image and notes onto the initializer, the notes
 * stored under the ABOUT_EXTRA name.
 */
#include "lessons/module/praxel_module.h"

#include "services/io/resource.h"

namespace lm::lessons {

void PraxelModule::queueAssets(LPLModuleInitializer& initializer) {
    initializer.queueAppDataResource(Resources::APP_DATA)
        .queueAtlasXMLResource(Resources::ATLAS_XML)
        .queueAtlasIMGResource(Resources::ATLAS_PNG)
        .queueResource(make<Resource>(Resources::ABOUT), ABOUT_EXTRA);
}

} // namespace lm::lessons
