#pragma once

#include "platform/core/value.h"

namespace lm::kilnserver {

/// One message of the local message server, as it travels in JSON between the program and the pages.
struct Message {
    /// The number of the client that sent it; the server stamps it on every message it reads. Its own carry 1.
    quint32 senderId = 0;
    QString command;
    /// Milliseconds since the program started, taken when the record is made.
    quint32 timeStamp = now();
    /// A null text is written as JSON null.
    QString channel;
    Value data = "";

    static quint32 now();
};

/// Turns messages into JSON texts and back. One text may hold several messages, each followed by the delimiter.
class JSONSerializer {
public:
    explicit JSONSerializer(QString messageDelimiter = "\n") : _delimiter(std::move(messageDelimiter)) {}

    QString serialize(const Message& message) const;
    /// The messages of a UTF-8 text, as it arrives, in text order. A piece that is not JSON throws `FormatError`, and
    /// then none is returned.
    ///
    /// A chunk's piece of text (`data` of a "CHUNK"'s data) stays a bytes value holding its UTF-8: the pieces are
    /// joined as they came, and the whole is read, and checked, once.
    std::vector<Message> deserialize(QByteArrayView utf8) const;

private:
    QString _delimiter;
};

/// One counter for the whole process: client numbers run 0, 1, 2… in the order in which connections arrive, over every
/// server, and wrap after 4294967295.
quint32 nextUniqueId();

} // namespace lm::kilnserver
