#pragma once

#include "platform/codec/xml.h"
#include "platform/core/value.h"

namespace lm {

/// What a login asks of the shell. The application fills these.
struct LoginHooks {
    /// The module list: the current API's "modules" object, or the legacy service's XML.
    Callback<Value> takeModules;
    Callback<codec::XmlElement> takeModulesXml;
    /// Whether the program was started with a project file, whose opening follows the login.
    std::function<bool()> hasFileToOpen = [] { return false; };
};

LoginHooks& loginHooks();

/// Lets the libraries below reach the service: error reports, the language change, the language archive's download and
/// the failing of legacy requests when the network goes.
void connectWebApi();

} // namespace lm
