#pragma once

#include "platform/core/event_dispatcher.h"

#include <QByteArray>

namespace lm::runtime {

/// Names with their values, in order: headers, or the fields of a form.
using NamedTexts = std::vector<std::pair<QString, QString>>;

struct HttpRequest {
    /// "http://…" or "https://…"; one that begins with a host name is taken as "https://".
    QString url;
    QString method = "GET";
    /// Repeated names are sent as one header with the values joined. A "Content-Type" here wins over `contentType`.
    NamedTexts headers;
    QString contentType;
    QByteArray body;
    /// Sent URL-encoded when there is no body: in the query for GET, otherwise as the body.
    NamedTexts form;
    /// Whether the cookies of this run are sent and kept.
    bool manageCookies = true;
    /// The most bytes of the answer that may wait in `data()`, after which the request fails; 0 for no limit. A caller
    /// that streams, taking the data as it comes, only needs room for what arrives between two PROGRESS events.
    qint64 largestAnswer = 0;
};

struct HttpProgress {
    qint64 bytesLoaded = 0;
    qint64 bytesTotal = 0; ///< 0 when the server announced none

    /// Not finite while the total is unknown.
    double fraction() const { return double(bytesLoaded) / double(bytesTotal); }
};

/// "a=1&b=x%20y"
QByteArray encodeForm(const NamedTexts& fields);

/// Runs one HTTP(S) request at a time, and holds itself while it does.
///
/// Events come from the loop, never from `load`: OPEN, RESPONSE_STATUS, PROGRESS…, STATUS, then COMPLETE or IO_ERROR.
/// When no answer arrives there are only STATUS (0) and IO_ERROR. A request without a host, which is what an unset
/// service address gives, fails that way without touching the network; so does one that is silent for `IdleTimeout`.
class HttpLoader final : public EventDispatcher {
public:
    static constexpr EventType<> OPEN{"open"};
    static constexpr EventType<int> RESPONSE_STATUS{"httpResponseStatus"};
    static constexpr EventType<HttpProgress> PROGRESS{"progress"};
    static constexpr EventType<int> STATUS{"httpStatus"};
    static constexpr EventType<> COMPLETE{"complete"};
    static constexpr EventType<QString> IO_ERROR{"ioError"};

    static constexpr Millis IdleTimeout = 60s;

    /// What an answer with status 400 or above ends in. Its body is in `data()` either way.
    enum class ErrorStatus { Fails, Completes };

    explicit HttpLoader(ErrorStatus errorStatus = ErrorStatus::Fails);
    ~HttpLoader() override;

    /// Drops a request that is still running.
    void load(const HttpRequest& request);
    /// Abandons the request; none of its events arrives any more. Disposing does the same.
    void close();

    /// The body received so far.
    const QByteArray& data() const { return _data; }
    /// The body as UTF-8 text.
    QString text() const;
    /// For streaming: hands over the bytes received so far and forgets them.
    QByteArray takeData() { return std::exchange(_data, {}); }
    /// 0 until an answer arrives.
    int status() const { return _status; }
    /// A header of the answer, empty until it arrives or when it has none of that name.
    QString header(const QString& name) const;
    /// Whether the request failed because the answer went beyond `HttpRequest::largestAnswer`.
    bool isAnswerTooLong() const { return _isAnswerTooLong; }

    /// How many requests are waiting for the network.
    static int activeCount();

protected:
    void onDispose() override;

private:
    struct Transfer;

    void send(const HttpRequest& request);
    void restartTimeout();
    void receive();
    void onFinished();
    void finish(const QString& error);
    /// Dispatches, and answers whether the request is still the same afterwards.
    template <class... A>
    bool notify(const A&... event);

    ErrorStatus _errorStatus;
    qint64 _largestAnswer = 0;
    std::unique_ptr<Transfer> _transfer;
    Timer _timeout;
    int _generation = 0;
    int _status = 0;
    NamedTexts _headers;
    bool _isAnswerTooLong = false;
    qint64 _bytesLoaded = 0;
    QByteArray _data;
};

} // namespace lm::runtime
