/*
 * Turns an element's textual data into the numbers that the atom builder counts with: electrons
 * for each shell, and neutrons.
 */
#include "periodic_table/varnel/t_element.h"

#include "platform/codec/json.h"
#include "platform/core/numbers.h"

#include <numeric>

namespace lm::varnel {

std::vector<int> electronsPerShell(const Subshells& subshells) {
    std::vector<int> totals;
    for (const auto& shell : subshells)
        totals.push_back(std::accumulate(shell.begin(), shell.end(), 0));
    return totals;
}

Subshells TElement::parseElectronShell(const QString& json) {
    Subshells shells;
    if (json.isEmpty())
        return shells;
    const Value entries = codec::parseJson(json.toUtf8())["electronshell"];
    for (const Value& entry : entries.items()) {
        auto& counts = shells.emplace_back();
        for (const char letter : {'s', 'p', 'd', 'f'}) {
            // The shell's number comes from its position, so the second entry is asked for "2s",
            // "2p" and so on. Subshells it lacks are left out, not stored as 0.
            if (const Value count = entry[QString::number(shells.size()) + letter]; !count.isNull())
                counts.push_back(count.toInt());
        }
    }
    return shells;
}

int TElement::neutronCount() const {
    // Drops the uncertainty and the brackets: "[209]" for element 84 leaves 125 neutrons.
    const QString mass = elementMass.section('(', 0, 0).remove('[').remove(']');
    return std::max(0, roundToInt(std::abs(parseNumber(mass)) - elementNumber));
}

} // namespace lm::varnel
