#include "webapi/web_command.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/util/log.h"
#include "model/monitoring/network_monitor.h"
#include "platform/codec/json.h"
#include "services/lang/message.h"
#include "services/lang/term.h"

namespace lm {
namespace {

constexpr int LongestLogText = 2000;

/// In order of sending.
Global<std::vector<Weak<WebCommand>>> activeCommands;

} // namespace

// Works on the text, because what is logged is mostly what could not be parsed.
QString withoutSecrets(QString text) {
    static const QRegularExpression secret(
        R"(((?:apiToken|sessionId|password|[?&]key)\\?"?\s*[:=]\s*\\?"?)[^"&\s,}\\]+)",
        QRegularExpression::CaseInsensitiveOption);
    return text.replace(secret, R"(\1***)");
}

Value required(const Value& object, const QString& name) {
    if (object[name].isNull())
        throw Error("The answer has no \"" + name + '"');
    return object[name];
}

WebCommand::WebCommand(ErrorHandler error) : _errorHandler(std::move(error)) {
    request.method = "POST";
    // A broken or hostile service must not fill the memory.
    request.largestAnswer = LargestParsedAnswer;
    using runtime::HttpLoader;
    _loader->on(HttpLoader::COMPLETE, this, [this] { finish([this] { return onRequestEnd(); }); });
    _loader->on(HttpLoader::IO_ERROR, this,
                [this](const QString& text) { finish([&] { return onRequestError(text); }); });
    _loader->on(HttpLoader::PROGRESS, this, [this](const runtime::HttpProgress& progress) {
        onData();
        progressHandler(progress.fraction());
    });
}

void WebCommand::addVariable(const QString& name, const Value& value) {
    std::erase_if(request.form, [&](const auto& field) { return field.first == name; });
    request.form.emplace_back(name, value.toString());
}

void WebCommand::setForm(URLRequestBuilder::Variables variables) {
    variables.insert(variables.begin(), request.form.begin(), request.form.end());
    const auto built = URLRequestBuilder(std::move(variables)).build();
    request.form = built.form;
    request.body = built.body;
    request.contentType = built.contentType;
}

bool WebCommand::fitsOneRequest() const {
    const qint64 sent = request.body.isEmpty() ? runtime::encodeForm(request.form).size() : request.body.size();
    return sent <= LargestRequest;
}

bool WebCommand::isKnownOffline() {
    return NetworkMonitor::checked() && !NetworkMonitor::available();
}

void WebCommand::execute(Callback<>) {
    if (isKnownOffline()) {
        const auto self = ref(this);
        Modal::alert(offlineMessage());
        BusyIndicator::hide();
        onOffline();
        return dispose();
    }
    if (showsBusyIndicator)
        BusyIndicator::show();
    holdSelf();
    activeCommands->emplace_back(this);
    request.url = address();
    _loader->load(request);
}

void WebCommand::finish(const std::function<Callback<>()>& outcome) {
    const auto self = ref(this);
    if (std::exchange(showsBusyIndicator, false))
        BusyIndicator::hide();
    // The handler runs apart from the reading of the answer, so that its own faults are not blamed on the service.
    guarded([&] { outcome()(); });
    if (std::exchange(_sendsAgain, false) && !isDisposed()) {
        request.url = address();
        return _loader->load(request);
    }
    dispose();
}

Callback<> WebCommand::onRequestEnd() {
    try {
        const Value answer = codec::parseJson(body());
        return isSuccess(answer) ? accept(answer) : refusal(answer);
    } catch (const Error& error) {
        logError("onRequestEnd(event)", error.message() + '\n' + QString::fromUtf8(body()));
        return failure(unreadableMessage.isEmpty() ? Message::SERVICE_CONNECTION_FAILED() : unreadableMessage);
    }
}

Callback<> WebCommand::onRequestError(const QString& errorText) {
    logError("onRequestError(event)", errorText);
    // The service's reason says more than any general text (that the session ended, that the file is gone); and an
    // answer that was too long for the program came from a service that is well reachable.
    if (const QString reason = serviceReason(); !reason.isEmpty())
        return failure(reason);
    if (wasAnswerTooLong())
        return failure(term("ANSWER_TOO_LONG"));
    return failure(failureMessage.isEmpty() ? errorMessage() : failureMessage);
}

// The legacy service refuses inside a successful transfer, with its status in the answer.
Callback<> WebCommand::refusal(const Value& answer) {
    const QString message = answer["message"].toString();
    logError("onRequestEnd(event)", QString::fromUtf8(body()));
    if (message.isEmpty())
        return failure(Message::SERVICE_CONNECTION_FAILED());
    const QString known = knownRefusal(answer["status"].toInt(), answer["messages"]);
    return failure(known.isEmpty() ? message : known);
}

QString WebCommand::knownRefusal(int status, const Value& fieldMessages) const {
    // Of the service's 400s only a field beyond its bound names the field.
    const bool namesField = fieldMessages.isMap() && !fieldMessages.members().empty();
    const struct {
        int status;
        bool applies;
        const char* key;
    } known[] = {{401, namesSession(), termKey("SERVICE_REFUSED::SIGNED_OUT")},
                 {404, true, termKey("SERVICE_REFUSED::NOT_FOUND")},
                 {408, true, termKey("SERVICE_REFUSED::TOO_SLOW")},
                 {409, true, termKey("SERVICE_REFUSED::CHANGED_ELSEWHERE")},
                 {507, true, termKey("SERVICE_REFUSED::NO_ROOM")},
                 {400, namesField, termKey("SERVICE_REFUSED::TOO_LONG")}};
    for (const auto& [knownStatus, applies, key] : known)
        if (knownStatus == status && applies)
            return term(key);
    return {};
}

QString WebCommand::errorMessage() const {
    return Message::SERVICE_CONNECTION_FAILED();
}

void WebCommand::logError(const QString& place, const QString& text) const {
    Log::error(className() + '.' + place, withoutSecrets(text).left(LongestLogText), logsLocally);
}

void WebCommand::onDispose() {
    // An abandoned request must not leave its overlay up.
    if (std::erase(*activeCommands, this) > 0 && showsBusyIndicator)
        BusyIndicator::hide();
    _loader->dispose();
    ACommand::onDispose();
}

void WebCommand::cancelActive(bool (*matches)(const WebCommand&), bool withError) {
    for (const auto& entry : std::vector(*activeCommands)) {
        const auto command = entry.lock();
        if (!command || command->isDisposed() || !matches(*command))
            continue;
        if (withError)
            command->finish([&] { return command->onRequestError("networkError"); });
        else
            command->dispose();
    }
}

} // namespace lm
