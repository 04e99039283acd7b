/*
 * Serves one WebSocket connection: it answers the opening request, turns incoming frames into
 * messages for the read queue and wraps outgoing messages in frames. processFirstRequest runs
 * answerHandshake over the buffered bytes, and the protocol number found there decides how later
 * bytes are read. decodeHixieFrames or decodeFrames then gathers the complete texts, where
 * possible as views into socketBytes, and finish deserializes them before it removes those bytes.
 * Unfinished messages wait in _fragments or _chunks, both counted against one allowance, until
 * they are complete or close gives them up.
 */
#include "html_panel/kilnserver/websocket_client_handler.h"

#include "html_panel/kilnserver/frame.h"
#include "platform/codec/digests.h"
#include "platform/core/errors.h"

#include <QHash>

namespace lm::kilnserver {
namespace {

using Headers = QHash<QString, QString>;

/// Digits in order as one number, modulo 2^32, divided by the number of blanks. None without blanks: such a key comes
/// from no conforming client, and the division would have no divisor.
std::optional<quint32> hixieKeyNumber(const QString& key) {
    // The key "1a2 3 4" gives the number 1234 and 2 blanks, so 617; the division drops a
    // remainder.
    quint32 number = 0;
    quint32 spaces = 0;
    for (const QChar c : key) {
        // QChar::isDigit also accepts digits of other scripts; the bound of 128 keeps the
        // subtraction within 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            number = number * 10 + quint32(c.unicode() - '0');
        else if (c == u' ')
            ++spaces;
    }
    if (spaces == 0)
        return std::nullopt;
    return number / spaces;
}

QByteArray bigEndian(quint32 value) {
    QByteArray bytes;
    // The highest byte goes first: 0x01020304 becomes 01 02 03 04. The result has four bytes even
    // for 0.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((value >> shift) & 0xFF);
    return bytes;
}

/// Where the headers end, just after their empty line; -1 while they have not all arrived.
qsizetype headersEnd(const QByteArray& request) {
    const qsizetype crlf = request.indexOf("\r\n\r\n");
    const qsizetype lf = request.indexOf("\n\n");
    if (crlf < 0 && lf < 0)
        return -1;
    // The earlier of the two endings wins, because the key bytes or frames behind the headers may
    // contain the other pattern by chance.
    if (lf < 0 || (crlf >= 0 && crlf < lf))
        return crlf + 4;
    return lf + 2;
}

} // namespace

bool HandshakePolicy::admitsOrigin(const QString& origin) const {
    return origin.isNull() || origin == "null" || origin == "file://";
}

// Keeps nothing between calls and reads the request from its first byte each time. The state
// starts as Incomplete, so a return that leaves it alone asks for more bytes.
Handshake answerHandshake(const QByteArray& request, const HandshakePolicy& policy) {
    Handshake result;
    const QByteArray method("GET ");
    // A short request is measured against as much of "GET " as it could have: "GE" may still grow
    // into it, "PO" is refused after two bytes, and an empty request goes on as Incomplete.
    if (!request.startsWith(method.left(request.size())) || (request.size() >= 4 && !request.startsWith(method))) {
        result.state = Handshake::State::Refused;
        return result;
    }
    const qsizetype end = headersEnd(request);
    if (end < 0) {
        // Exactly 16384 bytes without an end of headers still wait; one more refuses the request,
        // so a peer cannot make the buffer grow without end.
        if (request.size() > WebSocketClientHandler::MaxRequestSize)
            result.state = Handshake::State::Refused;
        return result;
    }

    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() takes off
    // the header values below. The path is the second word of the first line, and value(1) copes
    // with a line that has no second word.
    const QStringList lines = QString::fromUtf8(request.left(end)).split(u'\n');
    const QStringList words = lines.first().split(u' ');
    const QString path = words.value(1);
    Headers headers;
    for (const QString& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(u':');
        // Names are stored in lower case since HTTP ignores their case. The first colon divides,
        // so "Host: localhost:8080" keeps its port, and of a repeated header the last one counts.
        if (colon >= 0)
            headers[line.left(colon).trimmed().toLower()] = line.mid(colon + 1).trimmed();
    }
    bool isNumber = false;
    const int version = headers.value("sec-websocket-version").toInt(&isNumber);
    result.protocol = isNumber ? version : 0;
    // Protocol 0 sends eight key bytes behind its empty line, and they belong to the request:
    // headers that end at 200 make a size of 208, while in the other versions frames begin at 200.
    const qsizetype size = end + (result.protocol == 0 ? 8 : 0);
    if (request.size() < size) {
        if (size > WebSocketClientHandler::MaxRequestSize)
            result.state = Handshake::State::Refused;
        return result;
    }

    // From here each early return refuses, and it does so with an empty answer, as lines are added
    // only after the checks of their branch have passed.
    result.state = Handshake::State::Refused;
    // Version 8 carries the origin in a header of its own name; version 13 and the hixie draft use
    // the plain one.
    const QString origin = headers.value(result.protocol == 8 ? "sec-websocket-origin" : "origin");
    if (!policy.admitsOrigin(headers.contains("origin") || headers.contains("sec-websocket-origin") ? origin
                                                                                                    : QString()))
        return result;
    // The comparison includes a query: "/abc?x=1" does not match a policy path of "/abc".
    if (!policy.path.isEmpty() && path != policy.path)
        return result;

    const auto line = [&](const QString& text) { result.answer += text.toUtf8() + "\r\n"; };
    if (result.protocol == 0) {
        const auto key1 = hixieKeyNumber(headers.value("sec-websocket-key1"));
        const auto key2 = hixieKeyNumber(headers.value("sec-websocket-key2"));
        if (!key1 || !key2)
            return result;
        line("HTTP/1.1 101 WebSocket Protocol Handshake");
        line("Upgrade: WebSocket");
        line("Connection: Upgrade");
        // A client of this draft compares origin and location with what it asked for, so both
        // repeat the request's own values.
        line("Sec-WebSocket-Origin: " + headers.value("origin"));
        line("Sec-WebSocket-Location: ws://" + headers.value("host") + path);
        line({});
        // The digest is taken over 16 bytes: the two key numbers with four bytes each, then the
        // eight bytes that follow the headers.
        result.answer += codec::md5(bigEndian(*key1) + bigEndian(*key2) + request.mid(end, 8));
    } else if (result.protocol == 8 || result.protocol == 13) {
        const QString key = headers.value("sec-websocket-key");
        if (key.isEmpty())
            return result;
        line("HTTP/1.1 101 Switching Protocols");
        line("Upgrade: websocket");
        line("Connection: Upgrade");
        // The fixed string is part of the WebSocket standard. The client joins it to its own key
        // and compares the result, so the key goes in as the text received, not decoded.
        line("Sec-WebSocket-Accept: " +
             codec::encodeBase64(codec::sha1(key.toUtf8() + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11")));
        line({});
    } else {
        return result;
    }
    result.state = Handshake::State::Answered;
    result.rest = request.mid(size);
    return result;
}

WebSocketClientHandler::WebSocketClientHandler(Ref<runtime::TcpConnection> socket,
                                               Ref<JSONSerializer> messageSerializer, HandshakePolicy policy)
    : SocketClientHandler(std::move(socket), std::move(messageSerializer)), _policy(std::move(policy)),
      _chunks(&_allowance) {}

void WebSocketClientHandler::processFirstRequest() {
    const Handshake handshake = answerHandshake(socketBytes, _policy);
    if (handshake.state == Handshake::State::Incomplete)
        return;
    if (handshake.state == Handshake::State::Refused)
        return close();
    // Set before the remaining bytes are processed, since queueMessagesFromSocketBytes and
    // bytesExpected choose the framing by these two members.
    firstRequestProcessed = true;
    _protocol = handshake.protocol;
    writeSocketBytes(handshake.answer);
    socketBytes = handshake.rest;
    // Frames may arrive in one piece with the request; they are read now rather than with the next
    // bytes from the peer.
    if (!socketBytes.isEmpty())
        processData();
}

bool WebSocketClientHandler::queueMessagesFromSocketBytes() {
    return _protocol == PROTOCOL_HYBI_00 ? decodeHixieFrames() : decodeFrames();
}

qsizetype WebSocketClientHandler::bytesExpected() const {
    // Hixie frames end at a marker byte and an opening request at an empty line, so neither
    // announces its length.
    if (_protocol == PROTOCOL_HYBI_00 || !firstRequestProcessed)
        return 0;
    return KilnWebSocketFrame::wholeSize(socketBytes.constData(), socketBytes.size(), 0);
}

bool WebSocketClientHandler::decodeHixieFrames() {
    QList<QByteArrayView> texts;
    qsizetype position = 0;
    for (;;) {
        const qsizetype start = socketBytes.indexOf('\0', position);
        if (start < 0) {
            // Nothing between frames carries a text.
            position = socketBytes.size();
            break;
        }
        const qsizetype end = socketBytes.indexOf('\xFF', start + 1);
        if (end < 0) {
            // An unfinished frame stays in the buffer from its opening byte on, and the next read
            // finds it at the front.
            position = start;
            if (socketBytes.size() - start > MaxMessageSize)
                return finish(texts, position, true, {Error("Maximum message size exceeded."), true});
            break;
        }
        // For the bytes 00 68 69 FF, start is 0 and end is 3: the view covers the two bytes of
        // "hi" and position moves to 4. UTF-8 never contains FF, so the first one closes the
        // frame.
        texts << QByteArrayView(socketBytes).sliced(start + 1, end - start - 1);
        position = end + 1;
    }
    return finish(texts, position, !texts.isEmpty(), {});
}

bool WebSocketClientHandler::decodeFrames() {
    QList<QByteArrayView> texts;
    // Messages joined from fragments, which the texts name until they are queued.
    QByteArrayList joined;
    qsizetype position = 0;
    bool hasDecoded = false;
    // Taken once for the whole loop. The texts point into this memory, so socketBytes must not
    // change before finish has read them.
    char* const bytes = socketBytes.data();
    for (;;) {
        KilnWebSocketFrame frame;
        if (!frame.addDataInPlace(bytes, socketBytes.size(), position))
            break;
        hasDecoded = true;
        if (frame.frameTooLarge)
            return finish(texts, position, true, {Error(frame.dropReason), true});
        switch (frame.opcode) {
        case KilnWebSocketOpcode::TEXT_FRAME:
            // A text held whole by one frame is used where it lies, without a copy. A first
            // fragment, whose fin is clear, falls through to the joining.
            if (frame.fin && _fragmentationOpcode == 0) {
                texts << frame.payload;
                break;
            }
            [[fallthrough]];
        case KilnWebSocketOpcode::CONTINUATION: {
            // An opcode of 0 means that no fragmented message is open. The member outlives this
            // call, as fragments may come in separate reads.
            if (frame.opcode == KilnWebSocketOpcode::CONTINUATION && _fragmentationOpcode == 0)
                return finish(texts, position, true, {Error("Unexpected continuation frame."), true});
            _fragmentationOpcode = KilnWebSocketOpcode::TEXT_FRAME;
            const qsizetype size = _fragments.size() + frame.payload.size();
            if (size > MaxMessageSize) {
                _fragments.clear();
                _fragmentsCharge.set(&_allowance, 0);
                return finish(
                    texts, position, true,
                    {Error(QStringLiteral("Message size of %1 bytes exceeds maximum accepted message size of %2 bytes.")
                               .arg(size)
                               .arg(MaxMessageSize)),
                     true});
            }
            if (_fragments.capacity() < size) {
                // Taken before it grows, and in steps that double, as the fragments of a long message come one by one.
                const qsizetype room = qMin(qMax(size, 2 * _fragments.capacity()), MaxMessageSize);
                if (!_fragmentsCharge.set(&_allowance, room))
                    return finish(texts, position, true, {.drops = true});
                _fragments.reserve(room);
            }
            _fragments.append(frame.payload);
            if (!frame.fin)
                break;
            joined << std::exchange(_fragments, {});
            _fragmentsCharge.set(&_allowance, 0);
            // The list may move its arrays when it grows, but their bytes stay where they are on
            // the heap, so earlier views remain valid.
            texts << QByteArrayView(joined.back());
            _fragmentationOpcode = 0;
            break;
        }
        case KilnWebSocketOpcode::BINARY_FRAME:
        case KilnWebSocketOpcode::PING:
        case KilnWebSocketOpcode::PONG: break;
        // The texts before the close frame are still delivered; bytes after it are not decoded.
        case KilnWebSocketOpcode::CONNECTION_CLOSE: return finish(texts, position, true, {std::nullopt, true});
        default:
            return finish(texts, position, true,
                          {Error(QStringLiteral("Unrecognized Opcode: 0x%1").arg(frame.opcode, 0, 16)), false});
        }
    }
    return finish(texts, position, hasDecoded, {});
}

bool WebSocketClientHandler::finish(const QList<QByteArrayView>& texts, qsizetype consumed, bool hasDecoded,
                                    Ending ending) {
    // Announcing, dropping and closing may release the last other reference to this handler, which
    // is still used afterwards.
    const auto self = ref(this);
    std::optional<Error> unreadable;
    for (const QByteArrayView text : texts) {
        try {
            for (Message& message : messageSerializer->deserialize(text, _chunks))
                _readQueue.push_back(std::move(message));
        } catch (const Error& error) {
            // One unreadable text does not hold up the others. If the second of three fails, the
            // messages of the first and third are queued and the error is thrown at the end; of
            // several errors the first is kept.
            if (!unreadable)
                unreadable = error;
        }
    }
    // Not earlier, as the texts may lie in these bytes, and not after the announcing or a throw,
    // which could leave them to be read twice.
    socketBytes.remove(0, consumed);
    // Reading leaves room behind in the join's text: the pieces of a refused message, the texts read in place of
    // other messages. It is counted as well, and given back where nothing is left in it.
    if (_chunks.text.isEmpty())
        _chunks.text = QByteArray();
    if (!_chunks.charge())
        ending.drops = true;
    // Without an ending or an error the messages just stay in _readQueue. Otherwise they are
    // announced here, before the connection goes or the throw leaves this method.
    if (ending.error || ending.closes || ending.drops || unreadable)
        announceMessages();
    if (ending.drops)
        drop();
    else if (ending.closes)
        close();
    if (ending.error)
        throw *ending.error;
    if (unreadable)
        throw *unreadable;
    return hasDecoded;
}

void WebSocketClientHandler::writeMessage(const Message& message) {
    // A message written before the handshake is answered, or after closing, is discarded without
    // an error.
    if (isClosed() || _protocol < 0)
        return;
    const QString text = messageSerializer->serialize(message);
    if (_protocol == PROTOCOL_HYBI_00)
        writeSocketBytes('\0' + text.toUtf8() + '\xFF');
    else
        sendUTF(text);
}

void WebSocketClientHandler::sendUTF(const QString& text) {
    send(KilnWebSocketOpcode::TEXT_FRAME, text.toUtf8());
}

void WebSocketClientHandler::sendBytes(const QByteArray& bytes) {
    send(KilnWebSocketOpcode::BINARY_FRAME, bytes);
}

void WebSocketClientHandler::send(int opcode, const QByteArray& payload) {
    // A client whose share the frames would pass is dropped on the way, and may go with it.
    const auto self = ref(this);
    qsizetype at = 0;
    // 40000 bytes leave as frames of 16384, 16384 and 7232 bytes: the first bears the opcode, the
    // others are continuations, and the last has fin set. The test at the end of the loop lets an
    // empty payload send one empty frame.
    do {
        KilnWebSocketFrame frame;
        frame.opcode = at == 0 ? opcode : KilnWebSocketOpcode::CONTINUATION;
        frame.binaryPayload = payload.mid(at, FRAGMENTATION_THRESHOLD);
        at += FRAGMENTATION_THRESHOLD;
        frame.fin = at >= payload.size();
        writeSocketBytes(frame.send());
    } while (at < payload.size() && !isClosed());
}

void WebSocketClientHandler::close() {
    // A closed handler may still be referenced, so the unfinished messages and their charges are
    // given back here instead of when it is destroyed.
    _fragments.clear();
    _fragmentsCharge.set(&_allowance, 0);
    _chunks.release();
    _chunks.next = 0;
    _chunks.isComplete = false;
    _chunks.isRefused = false;
    SocketClientHandler::close();
}

WebSocketClientHandlerFactory::WebSocketClientHandlerFactory(Ref<JSONSerializer> messageSerializer,
                                                             HandshakePolicy policy)
    : SocketClientHandlerFactory(messageSerializer ? std::move(messageSerializer) : std::make_shared<JSONSerializer>()),
      _policy(std::move(policy)) {}

Ref<IClientHandler> WebSocketClientHandlerFactory::createHandler(const Ref<runtime::TcpConnection>& socket) {
    const auto handler = make<WebSocketClientHandler>(socket, messageSerializer, _policy);
    handler->expectWithin(waits);
    return handler;
}

} // namespace lm::kilnserver
