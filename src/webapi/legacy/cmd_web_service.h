#pragma once

#include "webapi/web_command.h"

namespace lm {

/// The base of the legacy web service's commands, which callers choose when `Config::USES_NEW_API()` is false. Each
/// posts a form with the session id to an action; an answer is a success unless it has a "status" other than 0.
class CMDWebService : public WebCommand {
public:
    /// Each running command fails as if its connection had broken, or is just disposed.
    static void cancelActiveCommandsWithError();
    static void cancelActiveCommandsWithoutErrors();

    void destroy() { dispose(); }
    bool destroyed() const { return isDisposed(); }

protected:
    CMDWebService(QString action, ErrorHandler error);

    QString address() const override { return service + action; }
    bool isSuccess(const Value& answer) const override;
    QString offlineMessage() const override;
    bool namesSession() const override { return _namesSession; }

    QString service;
    QString action;

private:
    bool _namesSession = false;
};

} // namespace lm
