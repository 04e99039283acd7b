#pragma once

#include "platform/core/callback.h"

namespace lm {

/// Whether a module is running whose project would be lost.
bool hasUnsavedChanges();

/// The question before another project is opened: yes, no or cancel. Escape cancels.
void askToSaveBeforeOpening(Callback<> save, Callback<> discard, Callback<> cancel);

/// A callback that saves the running module's project, and goes on only when that succeeds.
Callback<> afterSaving(Callback<> goOn, Callback<> onError = {});

} // namespace lm
