/*
 * Ties the names found in stored records to the classes that hold them, once per program state
 * kept in `Global`. The `ProjectFile` constructor calls it, so the names are known before a
 * project is cloned through the codec.
 */
#include "model/records/class_aliases.h"

#include "model/records/annotation.h"
#include "model/records/camera_settings.h"
#include "model/records/project_file.h"
#include "model/records/version_data.h"
#include "platform/codec/class_aliases.h"
#include "platform/core/global.h"
#include "services/lang/language.h"

namespace lm {

void registerModelClassAliases() {
    static Global<bool> isRegistered;
    // `exchange` sets the flag and returns its old value, so only the first call gets past this
    // line.
    if (std::exchange(*isRegistered, true))
        return;
    using codec::registerClassAlias;
    registerClassAlias<Author>("Author");
    registerClassAlias<LMDate>("LMDate");
    registerClassAlias<ExtendedDate>("ExtendedDate");
    // The stored name differs from the class name here; existing records depend on the former.
    registerClassAlias<ProjectFile>("ProjectInfo");
    registerClassAlias<TemplateFile>("TemplateFile");
    registerClassAlias<AnimationFile>("AnimationFile");
    registerClassAlias<ImageInfo>("ImageInfo");
    registerClassAlias<SerializedObject>("SerializedObject");
    registerClassAlias<Language>("Language");
    registerClassAlias<CameraSettings>("CameraSettings");
    registerClassAlias<Annotation>("Annotation");
    registerClassAlias<VersionData>("VersionData");
}

} // namespace lm
