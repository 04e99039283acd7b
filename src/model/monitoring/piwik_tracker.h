#pragma once

#include "platform/runtime/http_loader.h"

namespace lm {

/// Sends views and events in the Piwik HTTP tracking protocol. Answers are not read, and failures are ignored.
class PiwikTracker {
public:
    /// What an answer may hold, unread as it is: the service answers with a tiny picture or nothing. A longer one
    /// ends its request as it arrives.
    static constexpr qint64 LargestAnswer = 64 * 1024;

    /// Both addresses end in "/". The second one is not contacted: it heads the address of every view and event.
    PiwikTracker(const QString& serviceAddress, int siteId, QString applicationAddress);

    void setUser(const QString& id) { _user = id; }
    /// Sent with every later request. More than five entries throw.
    void setCustomVariableVisit(const runtime::NamedTexts& variables);
    /// Sent with the next request only. More than five entries throw.
    void setCustomVariablePage(const runtime::NamedTexts& variables);

    void trackView(const QString& module, const QString& view, bool isInModule);
    void trackEvent(const QString& module, const QString& category, const QString& action, const QString& name);

private:
    void send(const QString& path, const QString& title);

    QString _requestAddress;
    QString _applicationAddress;
    runtime::NamedTexts _fixedParameters;
    QString _user;
    QString _visitVariables;
    QString _pageVariables;
    int _requestCount = 0;
};

} // namespace lm
