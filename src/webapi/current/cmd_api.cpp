#include "webapi/current/cmd_api.h"

#include "foundation/globals/path.h"
#include "foundation/util/log.h"
#include "foundation/util/table_log.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/codec/json.h"
#include "services/lang/term.h"

namespace lm {
namespace {

bool isCurrent(const WebCommand& command) {
    return dynamic_cast<const CMDAPI*>(&command);
}

} // namespace

CMDAPI::CMDAPI(const char* method, QString path, ErrorHandler error)
    : WebCommand(std::move(error)), apiDomain(Path::DOMAIN_SERVICES()), apiPath(std::move(path)) {
    request.method = method;
    addHeader("Lumetras-Version", Config::VERSION);
    addHeader("Lumetras-Type", Config::APP_TYPE);
    if (const QString token = User::getInstance().apiToken(); !token.isEmpty())
        addHeader("Api-Token", token);
    if (Config::IS_DEVELOPER_MODUS())
        addHeader("Lumetras-Mode", "DEV");
}

void CMDAPI::cancelActiveCommandsWithError() {
    cancelActive(isCurrent, true);
}

void CMDAPI::cancelActiveCommandsWithoutErrors() {
    cancelActive(isCurrent, false);
}

void CMDAPI::setJsonData(const Value& data) {
    _jsonData = data;
    request.contentType = "application/json";
    request.body = codec::jsonText(data).toUtf8();
}

QString CMDAPI::address() const {
    const QString url = useApiV2 ? Path::API_V2(apiPath) : apiDomain + apiPath;
    if (showURL)
        Log::print("_request.url: " + url + ' ' + request.method);
    return url;
}

bool CMDAPI::isSuccess(const Value& answer) const {
    const double code = answer["code"].isNull() ? NaN : answer["code"].toNumber();
    return code == 0 || code == 200;
}

QString CMDAPI::offlineMessage() const {
    return term("NO_INTERNET");
}

// A proxy's error page or half an answer has no text of use to the user, so it gives a record without a message.
std::optional<ErrorData> CMDAPI::errorData() const {
    return body().isEmpty() ? std::nullopt : std::optional(ErrorData(codec::tryParseJson(body())));
}

QString CMDAPI::errorMessage() const {
    const QString reason = serviceReason();
    return reason.isEmpty() ? WebCommand::errorMessage() : reason;
}

// A body that is no JSON of the service's, such as a proxy's page, gives none. The refusals that the program knows are
// told in its own words, in the window's language, whatever language the service answered in.
QString CMDAPI::serviceReason() const {
    if (wasAnswerTooLong())
        return {};
    const auto error = errorData();
    if (!error || error->message().isEmpty())
        return {};
    const QString known = knownRefusal(error->code(), error->messages());
    return known.isEmpty() ? error->message() : known;
}

// A request without a token is a login, whose 401 means a wrong password rather than an ended session.
bool CMDAPI::namesSession() const {
    return std::ranges::any_of(request.headers, [](const auto& header) { return header.first == "Api-Token"; });
}

int CMDAPI::errorCode() const {
    const auto error = errorData();
    return error ? error->code() : -1;
}

Callback<> CMDAPI::onRequestError(const QString& errorText) {
    if (const auto error = errorData())
        printDiagnosis(*error);
    return WebCommand::onRequestError(errorText);
}

void CMDAPI::printDiagnosis(const ErrorData& error) const {
    TableLog table;
    table.title = "Data sent to server | " + className() + " Error";
    table.setHeaders({"Key", "Value"});
    table.addRow({"URL", request.url.section('?', 0, 0)});
    table.addRow({"METHOD", request.method});
    for (const auto& [name, value] : _jsonData.members())
        if (name != "password")
            table.addRow({name, value});
    if (_jsonData.isNull())
        table.addRow({"No parameters available", "No parameters available"});
    table.print(true);

    table.minimumWidth = table.totalWidth();
    table.clear();
    table.style.charTitleTopBorder.clear();
    table.title = "Server Response";
    table.addRow({"code", error.code()});
    table.addRow({"message", error.message()});
    table.addRow({"messages", codec::jsonText(error.messages())});
    table.print(false, true);
}

} // namespace lm
