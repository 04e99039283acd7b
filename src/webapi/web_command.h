#pragma once

#include "foundation/designpatterns/command.h"
#include "platform/core/errors.h"
#include "platform/core/value.h"
#include "platform/runtime/http_loader.h"
#include "platform/runtime/request_bounds.h"
#include "services/io/url_request_builder.h"

namespace lm {

/// Receives a text for the user.
using ErrorHandler = Callback<QString>;

/// One request to the web service: what `CMDAPI` and the legacy `CMDWebService` have in common.
///
///     make<CMDGetFiles>(…, Callback<ProjectFiles>{this, &Page::show}, ErrorHandler{this, &Page::fail})->execute();
///
/// A command holds itself while it runs, calls exactly one of its handlers, and disposes itself. Disposing it earlier
/// abandons the request, and no handler is called. While the service is known to be unreachable nothing is sent: the
/// user gets one alert and only `onOffline` runs.
class WebCommand : public ACommand {
public:
    /// What an answer that is read whole may hold, unless a command says otherwise.
    static constexpr qint64 LargestParsedAnswer = 8 * 1024 * 1024;
    /// What the service takes in one request, its fields and files together: a request beyond it fails only once it
    /// is sent, so a caller that can tell its user why asks `fitsOneRequest` first.
    static constexpr qint64 LargestRequest = runtime::RequestBounds::LargestRequest;
    /// What a file that is held whole may hold: as much as the service takes.
    static constexpr qint64 LargestFile = LargestRequest;

    void execute(Callback<> = {}) override;
    /// Replaces a field of the same name.
    void addVariable(const QString& name, const Value& value);
    void addHeader(const QString& name, const QString& value) { request.headers.emplace_back(name, value); }
    /// Whether what the request would send, as it stands, is within `LargestRequest`.
    bool fitsOneRequest() const;
    /// A header of the answer, for a handler of it; empty when it has none of that name.
    QString answerHeader(const QString& name) const { return _loader->header(name); }

    /// For a caller that must stop waiting. The user has been told already.
    Callback<> onOffline;

protected:
    explicit WebCommand(ErrorHandler error);

    /// Sends the fields and files as a form: multipart when there is a file.
    void setForm(URLRequestBuilder::Variables variables);

    /// Takes in a successful answer, and hands back the call of the success handler. Throwing makes the answer count as
    /// unreadable; `refusal` makes it a failure.
    virtual Callback<> accept(const Value&) { return {}; }
    /// The outcome of a completed transfer. By default the body is read as JSON and goes to `accept` or `refusal`.
    virtual Callback<> onRequestEnd();
    virtual Callback<> onRequestError(const QString& errorText);
    /// The call of the error handler for an answer that says no.
    virtual Callback<> refusal(const Value& answer);
    /// The call of the error handler with that text.
    virtual Callback<> failure(const QString& message) { return _errorHandler.with(message); }

    virtual QString address() const = 0;
    virtual bool isSuccess(const Value& answer) const = 0;
    virtual QString offlineMessage() const = 0;
    /// What the error handler is told about a failed transfer, unless `failureMessage` is set.
    virtual QString errorMessage() const;
    /// The service's own text that came with an error status, which then goes to the error handler whatever
    /// `failureMessage` says; empty when there is none.
    virtual QString serviceReason() const { return {}; }
    /// Whether the request carries a signed-in user's session, so that a 401 means that the session has ended.
    virtual bool namesSession() const { return false; }
    /// The program's own words, in the window's language, for a refusal with that status that it knows; empty for any
    /// other. `fieldMessages` is what the answer says of each field.
    QString knownRefusal(int status, const Value& fieldMessages) const;
    /// Whether the transfer failed because the answer was longer than the command reads.
    bool wasAnswerTooLong() const { return _loader->isAnswerTooLong(); }

    static bool isKnownOffline();
    const QByteArray& body() const { return _loader->data(); }
    /// Hands over what has arrived of the answer, for a command that streams it.
    QByteArray takeBody() { return _loader->takeData(); }
    /// As bytes of the answer arrive, before `progressHandler`.
    virtual void onData() {}
    /// From a handler of the answer: once the handler has returned, the command sends `request` again, as it then
    /// stands, rather than ending.
    void sendAgain() { _sendsAgain = true; }
    /// Logs under the command's name, with tokens and session ids blanked out.
    void logError(const QString& place, const QString& text) const;
    void onDispose() override;

    /// For both families' class operations; each names its running commands by their base class.
    static void cancelActive(bool (*matches)(const WebCommand&), bool withError);

    runtime::HttpRequest request;
    /// Receives a fraction, which is not finite while the length is unknown.
    Callback<double> progressHandler;
    bool showsBusyIndicator = false;
    /// Keeps the log lines away from the service.
    bool logsLocally = false;
    /// In place of the general text, for an unreadable answer and for a failed transfer.
    QString unreadableMessage;
    QString failureMessage;

private:
    void finish(const std::function<Callback<>()>& outcome);

    ErrorHandler _errorHandler;
    bool _sendsAgain = false;
    Ref<runtime::HttpLoader> _loader = make<runtime::HttpLoader>();
};

/// The member of an answer; throws when it is missing.
Value required(const Value& object, const QString& name);
/// For the log: the text with tokens, session ids and passwords blanked out.
QString withoutSecrets(QString text);

} // namespace lm
