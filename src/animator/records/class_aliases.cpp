/*
 * Ties the class names found in stored lessons to the record types; the lesson registration builds
 * on the animator one, which in turn registers the model's.
 */
#include "animator/records/class_aliases.h"

#include "animator/project/lpl_project.h"
#include "animator/records/assets.h"
#include "animator/records/label_data.h"
#include "animator/records/slide_data.h"
#include "animator/records/subtitle.h"
#include "model/records/class_aliases.h"
#include "platform/codec/class_aliases.h"
#include "platform/core/global.h"

namespace lm::animator {

void registerAnimatorClassAliases() {
    static Global<bool> isRegistered;
    // The flag is set as it is tested, so a repeated call returns before it registers anything.
    if (std::exchange(*isRegistered, true))
        return;
    registerModelClassAliases();
    using codec::registerClassAlias;
    registerClassAlias<Subtitle>("Subtitle");
    registerClassAlias<LabelData>("LabelData");
    // Both names are read as a slide. Keep "SlideData" second: the later registration names the
    // class when it is written.
    registerClassAlias<SlideData>("AnimationState");
    registerClassAlias<SlideData>("SlideData");
    registerClassAlias<RectangleRecord>("Rectangle");
    registerClassAlias<AssetBase>("lpl.AssetBase");
    registerClassAlias<AudioAsset>("lpl.AudioAsset");
}

void registerLessonClassAliases() {
    registerAnimatorClassAliases();
    codec::registerClassAlias<LPLProject>("LPLProject");
}

} // namespace lm::animator
