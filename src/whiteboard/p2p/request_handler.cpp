/*
 * Matches numbered requests with their answers over two one-way streams. An outgoing request takes
 * the next id, its callback waits under that id, and the partner's answer with the same id takes
 * the callback out and runs it. Incoming messages enter through `receive`, which checks their
 * shape and hands them to the request or the response side. A request is run by the listener of
 * its method, and the answer goes back on the request stream, not on the one it came in on.
 * Streams must be attached before requesting.
 */
#include "whiteboard/p2p/request_handler.h"

#include "platform/core/errors.h"
#include "platform/core/numbers.h"

namespace lm::whiteboard::p2p {
namespace {

/// A request id as it came, or nothing when it is no whole number of 32 bits.
std::optional<quint32> readId(const Value& value) {
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    // The range is tested in negated form so that NaN, for which every comparison is false, is
    // refused too. 4294967295 passes; -1, 1.5 and 4294967296 do not. Casting a double outside the
    // range would be undefined.
    if (!(number >= 0 && number <= 4294967295.0) || number != std::floor(number))
        return std::nullopt;
    return static_cast<quint32>(number);
}

} // namespace

void RequestHandler::attachStreams(Ref<PeerStream> requestStream, Ref<PeerStream> responseStream) {
    // Without this, a second attach would leave the handler subscribed to the earlier response
    // stream. Waiting callbacks and the counter are kept, so ids go on rising across streams.
    detachStreams();
    _requestStream = std::move(requestStream);
    _responseStream = std::move(responseStream);
    if (_responseStream)
        _responseStream->on(PeerStream::MESSAGE, this, &RequestHandler::receive);
}

void RequestHandler::detachStreams() {
    if (_responseStream)
        _responseStream->offAll(this);
    _requestStream = nullptr;
    _responseStream = nullptr;
}

void RequestHandler::addRequestListener(const QString& method, RequestListener listener) {
    if (_listeners.contains(method))
        throw Error("Request method handler already in use:" + method +
                    ". Remove the previous one before placing a new one.");
    _listeners.emplace(method, std::move(listener));
}

void RequestHandler::removeRequestListener(const QString& method) {
    _listeners.erase(method);
}

quint32 RequestHandler::send(const QString& method, const Value& params) {
    // The first id is 1. `request` predicts this value as `_counter + 1`, so nothing may raise the
    // counter between the two. A refused send uses its id up as well.
    const quint32 rid = ++_counter;
    _requestStream->send({REQUEST, {static_cast<double>(rid), method, params}});
    return rid;
}

void RequestHandler::submit(const QString& method, const Value& params) {
    if (!_requestStream)
        throw Error("No requestStream attached. Use attachStreams() before requesting.");
    send(method, params);
}

void RequestHandler::request(const QString& method, const Value& params, Callback<ResponseData> callback) {
    if (!_requestStream)
        throw Error("No requestStream attached. Use attachStreams() before requesting.");
    if (callback && !_responseStream)
        throw Error("No responseStream attached. Use attachStreams() before requesting.");
    // The id is known before sending, so an answer that came at once would still find its callback.
    const quint32 rid = _counter + 1;
    if (callback)
        _waiting[rid] = std::move(callback);
    try {
        send(method, params);
    } catch (const Error&) {
        // Nothing was sent, so no answer will come for it.
        _waiting.erase(rid);
        throw;
    }
}

void RequestHandler::requestHandler(quint32 rid, const QString& method, const Value& params) {
    ResponseData response;
    const auto found = _listeners.find(method);
    if (found == _listeners.end() || found->second.owner.isGone()) {
        response.error = METHOD_NOT_FOUND;
    } else {
        // The pin keeps the owner alive during the call, and the function is copied because a
        // listener may remove itself while it runs, which destroys the map entry.
        const auto pinned = found->second.owner.pin();
        const auto answer = found->second.answer;
        try {
            response.result = answer(params);
        } catch (const Error& error) {
            response.error = error.message();
        }
    }
    // Tested only now, as the listener may have detached the streams while answering.
    if (_requestStream)
        _requestStream->send({RESPONSE, {static_cast<double>(rid), response.toValue()}});
}

void RequestHandler::responseHandler(quint32 rid, const Value& result) {
    const auto found = _waiting.find(rid);
    if (found == _waiting.end())
        return;
    // Taken out of the map before the call, so the callback can send new requests, and a second
    // answer with the same id finds nothing.
    const auto callback = std::move(found->second);
    _waiting.erase(found);
    callback(ResponseData(result.isMap() ? result : Value::map()));
}

void RequestHandler::receive(const PeerMessage& message) {
    const auto& arguments = message.arguments;
    if (message.handler == REQUEST && arguments.size() == 3 && arguments[1].isText()) {
        if (const auto rid = readId(arguments[0]))
            requestHandler(*rid, arguments[1].toString(), arguments[2]);
    } else if (message.handler == RESPONSE && arguments.size() == 2) {
        if (const auto rid = readId(arguments[0]))
            responseHandler(*rid, arguments[1]);
    }
}

void RequestHandler::onDispose() {
    detachStreams();
    // Callbacks still waiting are dropped without being called.
    _waiting.clear();
    _listeners.clear();
    Object::onDispose();
}

} // namespace lm::whiteboard::p2p
