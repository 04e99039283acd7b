#include "model/records/module_info.h"
#include "platform/runtime/settings.h"
#include "shell/bug_report.h"
#include "support/fake_machine.h"
#include "support/harness.h"

#include <QUrlQuery>

namespace lm {
namespace {

using BugReports = test::Harness;

QString sent(const char* field) {
    return QUrlQuery(QUrl(test::fakeDesktop().openedUrls.last())).queryItemValue(field, QUrl::FullyDecoded);
}

TEST_F(BugReports, TheWholeErrorReachesTheMailAndAddsNoFields) {
    runtime::settings().bugReportTo = "bugs@school.example";
    runtime::settings().bugReportCc = "a@school.example,b@school.example";
    BugReport("Größe &bcc=x #1\nat draw()").send();

    EXPECT_TRUE(test::fakeDesktop().openedUrls.last().startsWith(
        "mailto:bugs@school.example?Cc=a@school.example,b@school.example&subject="));
    EXPECT_EQ(sent("subject"), "Lumetras Bug Report - Größe &bcc=x #1");
    EXPECT_EQ(sent("body").replace("\r\n", "|"), "Größe &bcc=x #1|at draw()|||Project: lumetras|Tracker: Bug|"
                                                 "Priority: Urgent|Status: New|Assignee: platform-team|");
}

TEST_F(BugReports, ItIsFiledUnderTheRunningModule) {
    const auto& module = moduleCatalog().running = make<ModuleInfo>();
    module->id = "com.brannix.lumetras.RevedizaVarez";
    module->name = "Table";
    BugReport("\nlate").send();

    EXPECT_EQ(sent("subject"), "Bug Report for Table - ");
    EXPECT_TRUE(sent("body").startsWith("Table:\r\n\r\nlate\r\n\r\n\r\nProject: periodic-table"));
}

} // namespace
} // namespace lm
