#include "html_panel/kilnserver/message.h"

#include "platform/codec/json.h"
#include "platform/codec/utf8.h"
#include "platform/core/global.h"

#include <cmath>

namespace lm::kilnserver {
namespace {

Global<quint32> idCounter{[] { return quint32(0); }};

quint32 toUint32(const Value& value) {
    const double number = value.toNumber();
    return std::isfinite(number) ? quint32(qint64(number)) : 0;
}

} // namespace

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
    std::vector<QByteArrayView> pieces;
    const QByteArray delimiter = _delimiter.toUtf8();
    if (delimiter.isEmpty()) {
        pieces.push_back(utf8);
    } else {
        for (qsizetype start = 0; start < utf8.size();) {
            qsizetype end = utf8.indexOf(delimiter, start);
            if (end < 0)
                end = utf8.size();
            if (end > start)
                pieces.push_back(utf8.sliced(start, end - start));
            start = end + delimiter.size();
        }
    }
    static const QStringList piecePath = {"data", "data"};
    std::vector<Message> messages;
    for (const QByteArrayView piece : pieces) {
        const Value value = codec::parseJson(piece, piecePath);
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
        // Anything but a chunk reads that text as text.
        const Value inner = message.data["data"];
        if (message.command != "CHUNK" && inner.kind() == Value::Kind::Bytes) {
            const auto text = codec::textFromUtf8(inner.toBytes());
            if (!text)
                throw codec::FormatError("JSON: a text is not UTF-8");
            message.data.set("data", *text);
        }
    }
    return messages;
}

quint32 nextUniqueId() {
    return idCounter.get()++;
}

} // namespace lm::kilnserver
