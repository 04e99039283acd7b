/*
 * Counts the bytes that connections hold against shared or reserved room, and turns JSON text into
 * messages, joining those that arrive in chunks. A read lets the parser append long text straight
 * to the connection's chunk buffer; each message then either leaves its piece there to be joined
 * or takes it back as text. The buffer's growth is charged to the connection's allowance after
 * each joined piece. The buffer and its position carry over from one read to the next, so the
 * texts of a connection must be read in the order they arrived.
 */
#include "html_panel/kilnserver/message.h"

#include "platform/codec/json.h"
#include "platform/codec/utf8.h"
#include "platform/core/global.h"

#include <cmath>
#include <cstring>

namespace lm::kilnserver {
namespace {

Global<quint32> idCounter{[] { return quint32(0); }};

// Going through a signed 64-bit integer makes numbers outside 32 bits wrap: -1 becomes 4294967295
// and 4294967297 becomes 1. NaN and the infinities give 0.
quint32 toUint32(const Value& value) {
    const double number = value.toNumber();
    return std::isfinite(number) ? quint32(qint64(number)) : 0;
}

} // namespace

Allowance::Allowance() : _guests(guests()) {}

// A Charge gives nothing back when it is destroyed, so whatever is still charged returns to the
// room here.
Allowance::~Allowance() {
    giveBack(_held);
}

std::shared_ptr<Allowance::Room> Allowance::guests() {
    static Global<std::shared_ptr<Room>> room{[] { return std::make_shared<Room>(); }};
    return room.get();
}

qsizetype Allowance::guestsHeld() {
    return guests()->held;
}

bool Allowance::take(qsizetype bytes) {
    // Comparing with the room that remains avoids a sum that could overflow. A guest must pass
    // both its own share and the common room: at 2 MiB each, eight guests fill 16 MiB and a ninth
    // gets nothing. A refusal leaves both counters as they were.
    if (_isServed) {
        if (bytes > servedRoom.get() - _held)
            return false;
    } else if (bytes > guestShare.get() - _held || bytes > guestRoom.get() - _guests->held) {
        return false;
    }
    _held += bytes;
    if (!_isServed)
        _guests->held += bytes;
    return true;
}

void Allowance::giveBack(qsizetype bytes) {
    _held -= bytes;
    if (!_isServed)
        _guests->held -= bytes;
}

void Allowance::serve() {
    // A second call must not take the held bytes off the guests' count again. The connection's own
    // count stays, and later returns touch that alone.
    if (std::exchange(_isServed, true))
        return;
    _guests->held -= _held;
}

bool Charge::set(Allowance* allowance, qsizetype bytes) {
    // Only the difference moves: going from 100 to 160 bytes takes 60, going on to 40 gives back
    // 120. Without an allowance the size is merely recorded.
    if (allowance && bytes > _bytes && !allowance->take(bytes - _bytes))
        return false;
    if (allowance && bytes < _bytes)
        allowance->giveBack(_bytes - bytes);
    _bytes = bytes;
    return true;
}

void ChunkJoin::release() {
    // A fresh array lets go of the capacity, which is what the charge counts; resizing to nothing
    // could keep it.
    text = QByteArray();
    charged.set(allowance, 0);
}

quint32 Message::now() {
    return quint32(qint64(Clock::now().count()));
}

QString JSONSerializer::serialize(const Message& message) const {
    return codec::jsonText(Value::map({{"senderId", message.senderId},
                                       {"command", message.command},
                                       {"timeStamp", message.timeStamp},
                                       {"channel", message.channel.isNull() ? Value(nullptr) : message.channel},
                                       {"data", message.data}}));
}

std::vector<Message> JSONSerializer::deserialize(QByteArrayView utf8) const {
    ChunkJoin chunks;
    // Without an allowance only the size bound applies, and a message still incomplete at the end
    // of the text is dropped with this local join.
    return deserialize(utf8, chunks);
}

std::vector<Message> JSONSerializer::deserialize(QByteArrayView utf8, ChunkJoin& chunks) const {
    try {
        return read(utf8, chunks);
    } catch (const Error&) {
        // A half-joined message cannot go on after an error, so the next chunk accepted must have
        // index 0.
        chunks.release();
        chunks.next = 0;
        chunks.isComplete = false;
        chunks.isRefused = false;
        throw;
    }
}

std::vector<Message> JSONSerializer::read(QByteArrayView utf8, ChunkJoin& chunks) const {
    static const QStringList piecePath = {"data", "data"};
    // Messages one to a line are read where they stand, without looking for the lines' ends first.
    const bool isLines = _delimiter == "\n";
    std::vector<QByteArrayView> pieces;
    const QByteArray delimiter = _delimiter.toUtf8();
    if (delimiter.isEmpty()) {
        pieces.push_back(utf8);
    } else if (!isLines) {
        for (qsizetype start = 0; start < utf8.size();) {
            qsizetype end = utf8.indexOf(delimiter, start);
            if (end < 0)
                end = utf8.size();
            if (end > start)
                pieces.push_back(utf8.sliced(start, end - start));
            start = end + delimiter.size();
        }
    }
    std::vector<Message> messages;
    for (qsizetype at = 0, next = 0;;) {
        if (isLines) {
            while (at < utf8.size() && utf8[at] == '\n')
                ++at;
            if (at == utf8.size())
                break;
        } else if (next == qsizetype(pieces.size())) {
            break;
        }
        // The text of a message delivered is no longer written to: a new one takes its place.
        if (std::exchange(chunks.isComplete, false)) {
            chunks.text.resize(0);
            chunks.next = 0;
        }
        // Marks where this message's piece will begin, since the parser appends it behind the
        // pieces already joined.
        const qsizetype before = chunks.text.size();
        const Value value = isLines ? codec::parseJsonLine(utf8, at, piecePath, chunks.text)
                                    : codec::parseJson(pieces[std::size_t(next++)], piecePath, chunks.text);
        Message& message = messages.emplace_back();
        message.data = value;
        if (!value.isMap())
            continue;
        if (value.contains("senderId"))
            message.senderId = toUint32(value["senderId"]);
        if (value.contains("timeStamp"))
            message.timeStamp = toUint32(value["timeStamp"]);
        if (value.contains("command"))
            message.command = value["command"].toString();
        if (value.contains("channel"))
            message.channel = value["channel"].toString();
        if (value.contains("data"))
            message.data = value["data"];
        // The kept text, where there is one, stands after what the chunks held before; a chunk without one adds
        // nothing.
        const bool isKept = message.data["data"].kind() == Value::Kind::Bytes;
        if (message.command == "CHUNK" && message.data.isMap())
            join(message, before, chunks);
        else if (isKept)
            message.data.set("data", readKept(chunks.text, before));
    }
    return messages;
}

Value JSONSerializer::readKept(QByteArray& kept, qsizetype from) {
    // The text must be decoded before the buffer is cut, because the view points into it.
    const auto text = codec::textFromUtf8(QByteArrayView(kept).sliced(from));
    kept.resize(from);
    if (!text)
        throw codec::FormatError("JSON: a text is not UTF-8");
    return *text;
}

void JSONSerializer::join(Message& message, qsizetype from, ChunkJoin& chunks) {
    const Value& data = message.data;
    const int index = data["chunk"].toInt();
    const int count = data["numChunks"].toInt();
    if (index == 0) {
        if (from > 0) {
            // A message begun anew drops the pieces before it.
            const qsizetype size = chunks.text.size() - from;
            // With 10 bytes left over and a new piece of 4, the 4 move to the front and the rest
            // is cut off. The two ranges may overlap, hence memmove.
            std::memmove(chunks.text.data(), chunks.text.constData() + from, std::size_t(size));
            chunks.text.resize(size);
        }
        chunks.next = 0;
        chunks.isRefused = false;
    }
    // This stands before the order check, so the remaining pieces of a refused message pass
    // without an error whatever their index.
    if (chunks.isRefused) {
        chunks.text.resize(from);
        message.refusal = Message::Refusal::Rest;
        return;
    }
    if (index != chunks.next)
        throw Error(QStringLiteral("JSONSerializer: chunk %1 of %2 is out of order.").arg(index).arg(count));
    // Past its own bound, or past what all clients may hold together: what was joined so far is this message's
    // alone, and its room is given back.
    if (chunks.text.size() > ChunkJoin::maxSize.get() || !chunks.charge()) {
        chunks.release();
        chunks.isRefused = true;
        message.refusal = Message::Refusal::First;
        return;
    }
    ++chunks.next;
    // With three chunks the indexes 0, 1 and 2 raise the expected index to 3, and index 2 delivers
    // the text. The buffer is emptied only when the next message is read.
    if (index == count - 1) {
        data.set("data", chunks.text);
        chunks.isComplete = true;
    }
}

quint32 nextUniqueId() {
    return idCounter.get()++;
}

} // namespace lm::kilnserver
