#pragma once

#include "animator/data/lpl_data.h"
#include "model/records/serialized_object.h"
#include "projects/format/project_serializer.h"

namespace lm::animator {

/// The file of a recording made over the lesson module, as the recorder's save writes it.
inline QByteArray recordingFileOf(const LPLData& payload) {
    constexpr int LessonModule = 2;
    auto state = make<SerializedObject>();
    state->data = payload.getConsolidatedData();
    state->version = payload.encoder_id;
    state->moduleName = "praxel";
    state->isReadyForSaving = true;
    auto recording = make<AnimationFile>(state);
    recording->fileTypeId = LessonModule;
    recording->originId = LessonModule;
    return AnimationSerializer::serialize(*recording);
}

} // namespace lm::animator
