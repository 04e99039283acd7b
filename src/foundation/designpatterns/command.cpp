/*
 * Gives each ACommand its generated id and ties a command to the macro holding it through a weak
 * link, which disposal undoes.
 */
#include "foundation/designpatterns/command.h"

#include "foundation/designpatterns/unique_id.h"

namespace lm {

Ref<IMacro> ICommand::parentMacro() const {
    return _parentMacro.lock();
}

void ICommand::onDispose() {
    _parentMacro = nullptr;
    Object::onDispose();
}

void ACommand::construct() {
    ICommand::construct();
    setId(UNIQUE_ID::create("ACOMMAND_ICOMMAND"));
}

void ACommand::onDispose() {
    // Must come before the base class clears the link, after which the macro could no longer be
    // found.
    if (const auto macro = parentMacro())
        macro->remove(ref(this));
    ICommand::onDispose();
}

} // namespace lm
