/*
 * Checks where log lines end up and how tables are laid out as text. The fixture fixes the clock,
 * catches Qt's message output in a global list and collects what the reporter is given, so each
 * test can compare file, console and reports. Whether the session calls the service reachable
 * decides the route of a line. The table tests compare whole lines, since widths and padding are
 * the point.
 */
#include "foundation/util/log.h"

#include "foundation/globals/session.h"
#include "foundation/util/table_log.h"
#include "platform/runtime/files.h"
#include "support/harness.h"

namespace lm {
namespace {

using testing::ElementsAre;

// The message handler is a plain function without captures, so it cannot reach the fixture and
// writes here. Tests compare the whole list, so it must be empty when each starts.
Global<QStringList> console;

struct Logging : test::Harness {
    Logging() {
        time.setDate({{2017, 1, 1}, {0, 0, 5}});
        Log::reporter = {Owner::none(), [this](const QString& source) { reported << source; }};
    }
    ~Logging() override { qInstallMessageHandler(formerHandler); }

    QString file() const { return runtime::tryReadText(storagePath("log/log.txt")).value_or(""); }

    // Installing returns the previous handler, which the destructor puts back so that later tests
    // do not write into this list.
    QtMessageHandler formerHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { *console << text; });
    QStringList reported;
};

TEST_F(Logging, OfflineEveryLineGoesToTheFileAndProblemsToTheConsoleToo) {
    // The text holds a %1 on purpose: it must come out as written and not be taken for a
    // placeholder.
    Log::info("A.b()", "100%1");
    Log::warning("C.d()", {});

    EXPECT_EQ(file(), "[INFO :: 1/1/2017 00:00:05] A.b() => 100%1\n[WARNING :: 1/1/2017 00:00:05] C.d() => null\n");
    EXPECT_THAT(*console, ElementsAre("[WARNING :: 1/1/2017 00:00:05] C.d() => null"));
    EXPECT_THAT(reported, ElementsAre());
}

TEST_F(Logging, OnlineProblemsAreReportedAndInformationIsDropped) {
    session().serviceReachable = true;
    Log::info("info", "");
    Log::warning("warning", "");
    Log::error("error", "");
    // The third argument keeps the error from the reporter and sends it to the file, although the
    // service is reachable.
    Log::error("private", "text", true);

    EXPECT_THAT(reported, ElementsAre("warning", "error"));
    EXPECT_EQ(file(), "[ERROR :: 1/1/2017 00:00:05] private => text\n");
}

TEST_F(Logging, AFileThatCannotBeWrittenIsOnlyMentionedOnTheConsole) {
    // A plain file now occupies the name of the log directory, so log/log.txt cannot be created.
    runtime::writeFile(storagePath("log"), "in the way");
    Log::info("A.b()", "text");
    ASSERT_EQ(console->size(), 1);
    EXPECT_TRUE(console->first().startsWith("write error: "));
}

TEST_F(Logging, DataIsPrintedAsATableOfKeysAndValues) {
    TableLog::printData(Value::map({{"a", 1}, {"bb", "x y"}}), "Info");
    // The output starts and ends with a line break, hence the empty first and last entries. The
    // width is 3 for the keys, 3 for the separator and 5 for the values, 11 in all.
    EXPECT_THAT(console->join("").split('\n'),
                ElementsAre("", "-----------", "   Info    ", "-----------", "Key | Value",
                            "===========", "a   | 1    ", "bb  | x y  ", "-----------", ""));
}

TEST(TableLog, WidensToTheTitleOrMinimumWithTheRemainderInTheLastColumn) {
    TableLog table;
    EXPECT_EQ(table.toString(), "Table is empty.");
    table.addRow({"k", "v"});
    table.title = "seventeen letters";
    table.style.charTitleTopBorder = "";
    // The title needs 17 characters plus 2 on either side, 21 in all. Less 3 for the separator,
    // that leaves 9 for each column.
    EXPECT_THAT(table.toString().split('\n'), ElementsAre("  seventeen letters  ", "=====================",
                                                          "k         | v        ", "---------------------"));
    table.minimumWidth = 24;
    EXPECT_EQ(table.totalWidth(), 24);
    // 24 - 3 = 21 does not halve evenly, so the columns get 10 and 11.
    EXPECT_EQ(table.toString().split('\n')[2], "k          | v          ");
}

TEST(TableLog, AlignsTrimsAndFillsRaggedRows) {
    TableLog table;
    table.style.useRowSeparator = true;
    table.setColumnsAlignment({TableLog::RIGHT, TableLog::CENTER});
    table.addRow({false, "  x  "});
    table.addRow({NaN});
    table.addRow({1, nullptr, "extra"});
    // A missing cell and a null both print as null, and the third cell of the last row is left
    // out.
    EXPECT_THAT(table.toString().split('\n'),
                ElementsAre("false |   x  ", "------+------", "  NaN | null ", "------+------", "    1 | null ",
                            "-------------", "-------------"));

    table.reset();
    table.setTableStyle("light");
    table.setHeaders({"ab", "c"});
    EXPECT_THAT(table.toString().split('\n'), ElementsAre("ab c", "----", "    ", "    "));
}

} // namespace
} // namespace lm
