#pragma once

#include "platform/core/callback.h"

#include <QStringList>

namespace lm::runtime {

/// Names who hears the program's invocations. The first is the start itself, with the command line's arguments (none,
/// too); arguments that name a file are made full paths. Invocations wait for a handler and arrive in a later turn.
void setInvocationHandler(Callback<QStringList> handler);

/// Invokes the running program again, as opening an associated file does.
void invoke(const QStringList& arguments);

} // namespace lm::runtime
