#include "platform/runtime/paths.h"
#include "refusal.h"
#include "server.h"

namespace lm::service {
namespace {

constexpr int LongestReport = 16 * 1024;
constexpr int LongestReportTitle = 1024;
constexpr int LongestQuery = 2 * 1024;
/// What the reports and the analytics keep at most, each; the oldest go first.
constexpr std::int64_t KeptReportBytes = 4 * 1024 * 1024;

void sendFile(Server& server, Call& call, const QString& path) {
    static const QHash<QString, const char*> types = {
        {"html", "text/html; charset=utf-8"}, {"css", "text/css"}, {"svg", "image/svg+xml"}, {"png", "image/png"}};
    call.send(server.content.read(path), types.value(runtime::fileExtension(path), "application/octet-stream"));
}

void sendModule(Server& server, Call& call) {
    call.user();
    call.send(server.content.moduleCode("hash", call.pathPart(1)));
}

QString resourceFolder(const Call& call) {
    return "resources/" + call.pathPart(1) + '/' + call.pathPart(2);
}

void sendLatestVersion(Server& server, Call& call) {
    static const QRegularExpression versionName(R"(^(\d+)\.(\d+)$)");
    const QString wantedMajor = call.pathPart(3);
    std::set<std::pair<int, int>> versions;
    for (const auto& name : server.content.names(resourceFolder(call)))
        if (const auto match = versionName.match(name);
            match.hasMatch() && (wantedMajor.isEmpty() || match.captured(1) == wantedMajor))
            versions.emplace(match.captured(1).toInt(), match.captured(2).toInt());
    if (versions.empty())
        throw Refusal::notFound();
    const auto [major, minor] = *versions.rbegin();
    call.succeed(
        {{"data", Value::map({{"major_version", major}, {"minor_version", minor}, {"resolution", call.pathPart(2)}})}});
}

void sendResource(Server& server, Call& call) {
    sendFile(server, call, resourceFolder(call) + '/' + call.pathPart(3) + '.' + call.pathPart(4));
}

void sendUpdateDescriptor(Server& server, Call& call) {
    call.send(server.content.read("updates/descriptor.xml").replace("{service}", server.address().toUtf8()),
              "application/xml");
}

void storeErrorReport(Server& server, Call& call) {
    const Value report = call.json();
    if (!server.reportRate.allows(call.client()))
        throw Refusal{Refusal::TooMany, "too_many"};
    const auto text = [&](const char* member, int longest) { return report[member].toString().left(longest); };
    server.database.run(
        "INSERT INTO error_reports VALUES (unixepoch(), ?, ?, ?)",
        {text("title", LongestReportTitle), text("screen", LongestReportTitle), text("message", LongestReport)});
    // Counting from the newest, the first report past the bound and all before it go.
    server.database.run(
        "DELETE FROM error_reports WHERE rowid <= (SELECT rowid FROM (SELECT rowid, SUM(length(CAST(title AS BLOB)) + "
        "length(CAST(screen AS BLOB)) + length(CAST(message AS BLOB))) OVER (ORDER BY rowid DESC) AS kept FROM "
        "error_reports) WHERE kept > ? ORDER BY rowid DESC LIMIT 1)",
        {KeptReportBytes});
    call.succeed();
}

void storeAnalytics(Server& server, Call& call) {
    if (!server.analyticsRate.allows(call.client()))
        throw Refusal{Refusal::TooMany, "too_many"};
    server.database.run("INSERT INTO analytics VALUES (unixepoch(), ?)", {call.query().left(LongestQuery)});
    server.database.run("DELETE FROM analytics WHERE rowid <= (SELECT rowid FROM (SELECT rowid, "
                        "SUM(length(CAST(query AS BLOB))) OVER (ORDER BY rowid DESC) AS kept FROM analytics) "
                        "WHERE kept > ? ORDER BY rowid DESC LIMIT 1)",
                        {KeptReportBytes});
    call.succeed();
}

} // namespace

void addContentRoutes(Server& server) {
    using enum Server::Method;
    server.addRoutes(
        Dialect::Current,
        {
            {Get, "/ping.php", [](Server&, Call& call) { call.succeed(); }, Server::Transaction::Own, true},
            {Get, "/api/terms/download", [](Server& s, Call& call) { sendFile(s, call, "terms.zip"); }},
            {Get, "/((?:help|updates)/.+)", [](Server& s, Call& call) { sendFile(s, call, call.pathPart(1)); }},
            {Get, R"(/api/modules/(\w+))", sendModule},
            {Get, R"(/resources/(.+)/(hd|sd|none)(?:/(\d+))?/latest)", sendLatestVersion},
            {Get, R"(/resources/(.+)/(hd|sd|none)/(\d+)/(\d+))", sendResource},
            {Get, "/platforms/updates", sendUpdateDescriptor},
            {Post, "/log/error", storeErrorReport},
            {Get, "/piwik.php", storeAnalytics},
        });
}

} // namespace lm::service
