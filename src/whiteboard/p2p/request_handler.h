#pragma once

#include "platform/core/owner.h"
#include "whiteboard/p2p/peer_types.h"
#include "whiteboard/p2p/transport.h"

#include <map>

namespace lm::whiteboard::p2p {

/// Answers one method: takes the request's parameters and returns its result.
struct RequestListener {
    template <class O, class F>
    RequestListener(const O& owner, F function) : owner(owner), answer(std::move(function)) {}

    Owner owner;
    std::function<Value(const Value&)> answer;
};

/// Named requests over a pair of streams: requests go out on the request stream, and the partner's answers and
/// requests come in on the response stream. Every request is answered, also a submitted one, whose answer is dropped.
///
/// Waiting callbacks have no time-out: one whose answer never comes stays until the handler is destroyed.
class RequestHandler : public Object {
public:
    static inline const QString REQUEST = "requestHandler";
    static inline const QString RESPONSE = "responseHandler";
    static inline const QString METHOD_NOT_FOUND = "Method not found";

    void attachStreams(Ref<PeerStream> requestStream, Ref<PeerStream> responseStream);
    void detachStreams();

    /// Throws when the method has a handler already.
    void addRequestListener(const QString& method, RequestListener listener);
    void removeRequestListener(const QString& method);
    bool hasRequestListener(const QString& method) const { return _listeners.contains(method); }

    /// Throws without a request stream, and throws the stream's `codec::SizeError`, having sent nothing, for
    /// parameters that the partner would refuse (see `Frames::encode`).
    void submit(const QString& method, const Value& params = nullptr);
    /// Throws as `submit` does, or with a callback but no response stream; a refused request's callback is never
    /// called.
    void request(const QString& method, const Value& params = nullptr, Callback<ResponseData> callback = nullptr);

    /// What the partner's messages call.
    void requestHandler(quint32 rid, const QString& method, const Value& params);
    void responseHandler(quint32 rid, const Value& result);
    /// Passes a message of the response stream to the entry point it names; one that fits neither is dropped.
    void receive(const PeerMessage& message);

    std::size_t waitingCount() const { return _waiting.size(); }

    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    quint32 send(const QString& method, const Value& params);

    Ref<PeerStream> _requestStream;
    Ref<PeerStream> _responseStream;
    quint32 _counter = 0;
    std::map<quint32, Callback<ResponseData>> _waiting;
    std::map<QString, RequestListener> _listeners;
};

} // namespace lm::whiteboard::p2p
