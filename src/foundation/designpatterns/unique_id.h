#pragma once

#include "platform/core/global.h"

namespace lm {

/// Ids that are unique within one run of one installation. Compare them; never take them apart.
struct UNIQUE_ID {
    UNIQUE_ID() = delete;

    static QString create(const QString& key = {});

    /// Gives the installation id with which every id begins. The configuration fills this slot.
    static inline Global<QString (*)()> installationId;
};

} // namespace lm
