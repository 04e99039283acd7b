#pragma once

#include "controls/units/unit.h"

namespace lm {

/// One unit as the catalogue lists it.
struct UnitRow {
    QString symbol;
    double factor;
    QString nameKey; ///< The term that names it; without one, the symbol does.
    QString key;     ///< The symbol, unless given.
    Converter toSi;
    Converter fromSi;
};

struct MagnitudeRow {
    QString magnitude;
    std::vector<UnitRow> units; ///< The SI unit first.
};

/// Every unit, with the symbols of the active language. A symbol that several magnitudes share means the first of them
/// wherever no magnitude is given.
std::vector<MagnitudeRow> unitTable();

} // namespace lm
