/*
 * Carries out one web request at a time per loader and turns Qt's reply into events. load drops
 * any earlier transfer and starts a new one, whose signals lead to receive and onFinished;
 * success, error and timeout all end in finish. The transfers share one network manager, and with
 * it connections and cookies. Listeners may close or reload the loader in the middle of an event,
 * so close advances _generation, and code that has dispatched compares it before going on with the
 * transfer.
 */
#include "platform/runtime/http_loader.h"

#include "platform/core/global.h"
#include "platform/runtime/files.h"
#include "platform/runtime/qt_relay.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace lm::runtime {
namespace {

struct Network {
    QNetworkAccessManager manager;
    int activeCount = 0;
};

Global<Ref<Network>> sharedNetwork{[] { return std::make_shared<Network>(); }};

bool sendsFormInQuery(const HttpRequest& request) {
    return request.method == "GET" && request.body.isEmpty() && !request.form.empty();
}

QUrl addressOf(const HttpRequest& request) {
    // Only the part before the "?" is searched, so an address inside the query is not mistaken for
    // a scheme. Text with a leading slash gets no scheme added and is refused below for lack of a
    // host.
    const bool beginsWithHost = !request.url.startsWith(u'/') && !request.url.section(u'?', 0, 0).contains("://");
    QUrl url(beginsWithHost ? "https://" + request.url : request.url);
    // The message stops at the "?", which keeps the values in the query out of it.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != "http" && url.scheme() != "https"))
        throw Error(QStringLiteral("\"%1\" is not a web address.").arg(request.url.section(u'?', 0, 0)));
    if (sendsFormInQuery(request))
        url.setQuery((url.hasQuery() ? url.query(QUrl::FullyEncoded) + u'&' : QString()) + encodeForm(request.form));
    return url;
}

QNetworkRequest headOf(const HttpRequest& request) {
    QNetworkRequest head(addressOf(request));
    for (const auto& [name, value] : request.headers) {
        // A line break would end the header early and turn the rest into a line of its own.
        if (const QString line = name + value; line.contains(u'\r') || line.contains(u'\n'))
            throw Error(QStringLiteral("The header %1 holds a line break.").arg(name.simplified()));
        // setRawHeader replaces an earlier value, so repeated names are joined by hand: "a" and
        // then "b" are sent as "a, b".
        const QByteArray earlier = head.rawHeader(name.toUtf8());
        head.setRawHeader(name.toUtf8(), earlier.isEmpty() ? value.toUtf8() : earlier + ", " + value.toUtf8());
    }
    // A Content-Type among the request's headers wins over its contentType field.
    if (request.method != "GET" && !head.hasRawHeader("Content-Type"))
        head.setRawHeader("Content-Type", request.contentType.isEmpty() ? "application/x-www-form-urlencoded"
                                                                        : request.contentType.toUtf8());
    if (!request.manageCookies) {
        head.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        head.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }
    return head;
}

QNetworkReply* start(QNetworkAccessManager& manager, const HttpRequest& request) {
    const QNetworkRequest head = headOf(request);
    // A given body takes precedence over the form. For a GET without a body, the form is in the
    // address already.
    const QByteArray body = request.body.isEmpty() ? encodeForm(request.form) : request.body;
    if (request.method == "GET")
        return manager.get(head);
    if (request.method == "POST")
        return manager.post(head, body);
    if (request.method == "PUT")
        return manager.put(head, body);
    return manager.sendCustomRequest(head, request.method.toLatin1(), body);
}

// Qt also reports error statuses as errors, with numbers from here on.
bool isTransportError(QNetworkReply::NetworkError error) {
    // A refused connection is a transport error; a 404 is not, and onFinished judges it by its
    // status.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// A compressed answer announces its length on the wire, which says nothing of the bytes that are read from it.
qint64 announcedLength(const QNetworkReply& reply) {
    // 0 stands for an unknown length, also when the header is missing; it switches off the check
    // for completeness in onFinished.
    return reply.hasRawHeader("Content-Encoding") ? 0 : reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
}

} // namespace

QByteArray encodeForm(const NamedTexts& fields) {
    QByteArrayList pairs;
    for (const auto& [name, value] : fields)
        pairs << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return pairs.join('&');
}

struct HttpLoader::Transfer {
    // If start throws, the body is not reached and the destructor does not run, so the count stays
    // balanced.
    Transfer(HttpLoader* loader, const HttpRequest& request) : reply(start(network->manager, request)), relay(loader) {
        ++network->activeCount;
    }
    ~Transfer() {
        --network->activeCount;
        reply->abort();
    }

    // Has to stand before the reply: it is initialized first, since the reply is made by its
    // manager, and destroyed last. The shared reference keeps the manager alive for this transfer
    // even when the global one is reset.
    Ref<Network> network = sharedNetwork;
    std::unique_ptr<QNetworkReply> reply;
    QtRelay relay;
};

HttpLoader::HttpLoader(ErrorStatus errorStatus) : _errorStatus(errorStatus) {}

HttpLoader::~HttpLoader() = default;

void HttpLoader::load(const HttpRequest& request) {
    // close gives up the loader's hold on itself; this reference keeps it alive until holdSelf
    // takes a new one.
    const auto self = ref(this);
    close();
    if (isDisposed())
        return;
    holdSelf();
    _status = 0;
    _headers.clear();
    _bytesLoaded = 0;
    _data.clear();
    _isAnswerTooLong = false;
    _largestAnswer = request.largestAnswer;
    try {
        send(request);
    } catch (const Error& error) {
        // A bad address is reported in a later turn, so listeners hear of it after load has
        // returned, as with network errors. Kept in _timeout, the report is cancelled by close.
        _timeout = after(0ms, [this, message = error.message()] { finish(message); });
    }
}

void HttpLoader::send(const HttpRequest& request) {
    _transfer = std::make_unique<Transfer>(this, request);
    QNetworkReply* reply = _transfer->reply.get();
    _transfer->relay.connect(reply, &QNetworkReply::uploadProgress, [this] { restartTimeout(); });
    _transfer->relay.connect(reply, &QNetworkReply::readyRead, [this] { receive(); });
    _transfer->relay.connect(reply, &QNetworkReply::finished, [this] { onFinished(); });
    restartTimeout();
}

// Ends the transfer without dispatching an event of its own. Status, headers and data stay
// readable until the next load.
void HttpLoader::close() {
    ++_generation;
    _timeout.cancel();
    _transfer.reset();
    letGo();
}

// The first header of that name counts. A missing header and an empty one both give an empty text.
QString HttpLoader::header(const QString& name) const {
    const auto found = std::ranges::find_if(
        _headers, [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    return found == _headers.end() ? QString() : found->second;
}

QString HttpLoader::text() const {
    return decodeText(_data);
}

int HttpLoader::activeCount() {
    // Asking for the count does not create the network manager.
    return sharedNetwork.isCreated() ? sharedNetwork->activeCount : 0;
}

void HttpLoader::onDispose() {
    close();
    EventDispatcher::onDispose();
}

// Answers false when a listener closed or reloaded the loader. The caller then has to return at
// once, because the transfer it was working on is gone.
template <class... A>
bool HttpLoader::notify(const A&... event) {
    const int generation = _generation;
    guarded([&] { dispatch(event...); });
    return generation == _generation;
}

// Limits silence, not the whole duration: upload progress and arriving data start the time afresh,
// so a slow but steady transfer may take longer.
void HttpLoader::restartTimeout() {
    _timeout.cancel();
    _timeout = after(IdleTimeout, [this] { finish("The server did not answer in time."); });
}

void HttpLoader::receive() {
    QNetworkReply& reply = *_transfer->reply;
    restartTimeout();
    // A status of 0 means that the head of the answer is still to be handled, so OPEN and
    // RESPONSE_STATUS come once per load, before any PROGRESS. If it is still 0 afterwards, no
    // HTTP answer came, and no event goes out.
    if (_status == 0) {
        _status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        for (const auto& [name, value] : reply.rawHeaderPairs())
            _headers.emplace_back(QString::fromLatin1(name), QString::fromLatin1(value));
        if (_status == 0 || !notify(OPEN) || !notify(RESPONSE_STATUS, _status))
            return;
    }
    // What is kept stays within bounds, whatever the server announced or sends: it is read as far as there is room, and
    // a listener to PROGRESS may make more.
    while (reply.bytesAvailable() > 0) {
        // With a limit of 10, 8 bytes kept and 5 waiting, 2 are read; the next round finds no room
        // and fails. An answer of exactly 10 bytes passes, because the loop ends first. Without a
        // positive limit, all that is waiting is read.
        const qint64 room = _largestAnswer > 0 ? _largestAnswer - _data.size() : reply.bytesAvailable();
        if (room <= 0) {
            _isAnswerTooLong = true;
            return finish(QStringLiteral("The answer is longer than %1 bytes.").arg(_largestAnswer));
        }
        const QByteArray bytes = reply.read(std::min(room, reply.bytesAvailable()));
        _data += bytes;
        _bytesLoaded += bytes.size();
        if (!notify(PROGRESS, HttpProgress{_bytesLoaded, announcedLength(reply)}))
            return;
    }
}

void HttpLoader::onFinished() {
    const int generation = _generation;
    // Fetches what is still unread, and handles the head of an answer without a body. It may
    // itself finish the load, which the comparison below notices.
    receive();
    if (generation != _generation)
        return;
    const QNetworkReply& reply = *_transfer->reply;
    // A status from 400 on also sets an error in Qt, so it is left to the later branches: a 404
    // fails only under ErrorStatus::Fails and otherwise completes. The length is compared only
    // once bytes have come, since an answer to HEAD announces a length without sending a body.
    if (isTransportError(reply.error()) || (_status < 400 && reply.error() != QNetworkReply::NoError))
        finish(reply.errorString());
    // Qt misses a connection that closes while it still holds unread data.
    else if (_bytesLoaded > 0 && _bytesLoaded < announcedLength(reply))
        finish("The connection closed before the answer was complete.");
    else if (_status >= 400 && _errorStatus == ErrorStatus::Fails)
        finish(QStringLiteral("The server answered with status %1.").arg(_status));
    else
        finish({});
}

void HttpLoader::finish(const QString& error) {
    // Closed before any event, so a listener may call load again from within STATUS. The
    // generation has then moved on, and the old outcome is not dispatched into the new load.
    close();
    if (!notify(STATUS, _status))
        return;
    if (error.isEmpty())
        dispatch(COMPLETE);
    else
        dispatch(IO_ERROR, error);
}

} // namespace lm::runtime
