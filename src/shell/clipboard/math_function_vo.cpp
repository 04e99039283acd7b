/*
 * Describes a function and its variables to the codec: property tables pair stored names with
 * members, and class aliases name the types. Both classes need an alias, since a function carries
 * its variables as objects inside it.
 */
#include "shell/clipboard/math_function_vo.h"

#include "platform/codec/class_aliases.h"
#include "platform/core/property_table.h"

namespace lm {

const PropertyTable& VarDomain::properties() const {
    // Built on the first call and shared by all instances; the base class's properties are passed
    // in as its start.
    static const PropertyTable table{Object::properties(),
                                     {property("name", &VarDomain::name), property("min", &VarDomain::min),
                                      property("max", &VarDomain::max), property("subdiv", &VarDomain::subdiv)}};
    return table;
}

void MathFunctionVO::registerAliases() {
    codec::registerClassAlias<MathFunctionVO>("MathFunctionVO");
    // The alias differs from the class name, so renaming the class must leave this string alone.
    codec::registerClassAlias<VarDomain>("VariableDomain");
}

const PropertyTable& MathFunctionVO::properties() const {
    using Self = MathFunctionVO;
    static const PropertyTable table{
        Object::properties(),
        {property("id", &Self::id), property("color", &Self::color), property("description", &Self::description),
         property("keystrokes", &Self::keystrokes), property("name", &Self::name),
         property("namekeystrokes", &Self::namekeystrokes), property("expression", &Self::expression),
         property("variables", &Self::variables), property("viewState", &Self::viewState)}};
    return table;
}

} // namespace lm
