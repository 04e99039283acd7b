#pragma once

#include "webapi/current/account_commands.h"

namespace lm {

/// Posts an error report; call it through `trackError`. The user never hears of it, and its own failures go to the
/// local log only, or each would set off the next report.
class CMDLogError final : public CMDAcknowledged {
public:
    CMDLogError(const QString& title, const QString& message, Callback<> success = {}, ErrorHandler error = {});
    void execute(Callback<> = {}) override;
};

} // namespace lm
