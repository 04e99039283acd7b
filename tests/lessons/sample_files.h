#pragma once

#include "platform/runtime/files.h"

#include <QString>

namespace lm::lessons {

/// A model's file: the sample module's, else one of the tests' damaged models.
inline QString sampleModelFile(const QString& id) {
    const QString sample = SAMPLE_LESSONS "/models/" + id + ".lpl";
    return runtime::exists(sample) ? sample : DAMAGED_LESSONS "/models/" + id + ".lpl";
}

/// The catalogue that the tests' module reads: the sample's models and the damaged ones.
inline const QString TEST_CATALOGUE = DAMAGED_LESSONS "/app-data.xml";

} // namespace lm::lessons
