#pragma once

#include <QString>

namespace lm {

/// An error text as an e-mail for the issue tracker, filed under the module that runs when the report is made. The
/// addresses are those of `runtime::settings()`; without any, the user fills them in.
class BugReport {
public:
    explicit BugReport(const QString& errorText);

    /// Hands the mail to the user's mail program.
    void send() const;
    const QString& getAssignee() const { return _assignee; }

private:
    QString _assignee;
    QString _subject;
    QString _body;
};

} // namespace lm
