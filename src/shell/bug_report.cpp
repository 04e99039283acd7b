/*
 * Turns an error text into a mail with a subject and a body, and opens it as a "mailto:" address.
 * The constructor settles project, assignee and wording from the module running at that moment, so
 * a later change of module does not alter the report. `send` only encodes the stored texts and
 * adds the addresses from the settings.
 */
#include "shell/bug_report.h"

#include "model/records/module_info.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/settings.h"

#include <QRegularExpression>
#include <QUrl>

namespace lm {

namespace {

struct Filing {
    const char* moduleId;
    const char* project;
    const char* assignee;
};

// Its empty module id is not compared with anything, since only `Filings` is searched; this one
// applies when no module runs or the module is not listed.
constexpr Filing DefaultFiling{"", "lumetras", "platform-team"};
constexpr Filing Filings[] = {{"com.brannix.lumetras.RevedizaVarez", "periodic-table", "chemistry-team"}};

const Filing& filingOf(const Ref<ModuleInfo>& module) {
    for (const Filing& filing : Filings)
        if (module && module->id == filing.moduleId)
            return filing;
    return DefaultFiling;
}

// Characters in `kept` stay as they are. "a b&c" becomes "a%20b%26c"; a bare "&" would end the
// field it stands in.
QString encoded(const QString& text, const QByteArray& kept = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kept));
}

} // namespace

BugReport::BugReport(const QString& errorText) {
    static const QRegularExpression lineBreak("[\r\n]");
    const auto& module = moduleCatalog().running;
    const Filing& filing = filingOf(module);

    // Only the first line of the error goes into the subject: "Crash\nat start" in a module named
    // "Atoms" gives "Bug Report for Atoms - Crash".
    _assignee = filing.assignee;
    _subject = (module ? "Bug Report for " + module->name : "Lumetras Bug Report") + " - " +
               errorText.section(lineBreak, 0, 0);
    _body = (module ? module->name + ":\n" : QString()) + errorText + "\n\n\nProject: " + filing.project +
            "\nTracker: Bug\nPriority: Urgent\nStatus: New\nAssignee: " + _assignee + '\n';
}

void BugReport::send() const {
    // A line break in a "mailto:" address is CR LF.
    static const QRegularExpression lineBreak("\r\n?|\n");
    const auto& settings = runtime::settings();
    // The Cc field keeps its commas, which separate several addresses. The pattern takes CR LF as
    // one match, so such a break is not doubled.
    const QString address = "mailto:" + encoded(settings.bugReportTo, "@") +
                            "?Cc=" + encoded(settings.bugReportCc, "@,") + "&subject=" + encoded(_subject) +
                            "&body=" + encoded(QString(_body).replace(lineBreak, "\r\n"));
    runtime::desktop().openUrl(address, {});
}

} // namespace lm
