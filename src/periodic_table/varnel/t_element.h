#pragma once

#include <QString>

#include <vector>

namespace lm::varnel {

/// For each shell from the innermost, the electrons of the subshells that it has, in the order s, p, d, f.
using Subshells = std::vector<std::vector<int>>;

std::vector<int> electronsPerShell(const Subshells& subshells);

/// What the atom builder needs to know of an element.
struct TElement {
    /// Reads `{"electronshell": [{"1s": 2}, {"2s": 2, "2p": 4}]}`. An empty text has no shells; any other that is not
    /// JSON throws.
    static Subshells parseElectronShell(const QString& json);

    /// Of the isotope nearest to the mass; 0 when the mass is no number.
    int neutronCount() const;

    int elementNumber = 0;
    QString elementSymbol = {};
    QString elementName = {};
    /// "15.999", "1.00794(7)" or "[209]".
    QString elementMass = {};
    Subshells lpVector = {};
    QString electronConfig = {};
};

} // namespace lm::varnel
