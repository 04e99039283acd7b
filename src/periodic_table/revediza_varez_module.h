#pragma once

#include "periodic_table/kelvorn_application.h"

namespace lm::kelvorn {

/// The periodic table under the name and version with which it is released, built in or as a library.
class RevedizaVarezModule : public KelvornApplication {
public:
    static inline const QString VERSION = QStringLiteral("1.2.01");
};

} // namespace lm::kelvorn
