#pragma once

#include "platform/core/global.h"
#include "platform/core/value.h"

#include <memory>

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
    /// A piece of a message in chunks that grew past `ChunkJoin::maxSize`, which carries no text: the first such piece
    /// is `First`, the pieces of the same message after it are `Rest`.
    enum class Refusal { None, First, Rest } refusal = Refusal::None;

    static quint32 now();
};

/// What the messages in chunks that the clients of one server are joining hold together, counted by the room their
/// texts take. Each join takes its share before it grows; a join that finds no room left loses its message, so that
/// clients that begin messages and never end them cannot together hold more than this.
class MessageBudget {
public:
    /// Room for the largest message a page sends, at most `ChunkJoin::maxSize` and whatever room its text grew to on
    /// the way, with as much again to spare. A test may lower it.
    static inline Global<qsizetype> limit{[] { return qsizetype(3) * 64 * 1024 * 1024; }};

    /// Takes `bytes` more; takes nothing and answers false when they pass the limit.
    bool take(qsizetype bytes);
    void giveBack(qsizetype bytes) { _held -= bytes; }
    qsizetype held() const { return _held; }

private:
    qsizetype _held = 0;
};

/// The pieces of a message that a client sends in chunks, as they are joined: one for each connection, kept from one
/// message to the next so that its room is used again.
struct ChunkJoin {
    ChunkJoin() = default;
    explicit ChunkJoin(std::shared_ptr<MessageBudget> budget) : budget(std::move(budget)) {}
    ChunkJoin(const ChunkJoin&) = delete;
    ChunkJoin& operator=(const ChunkJoin&) = delete;
    ~ChunkJoin() { release(); }

    /// The most bytes of a message that comes in chunks. A document of the editor is such a message, and one with
    /// pictures in it grows large; once read it is held as its bytes and as text, about three times its size, which
    /// even a small machine affords at this bound, 64 MiB. A test that only has to pass it may lower it.
    static inline Global<qsizetype> maxSize{[] { return qsizetype(64 * 1024 * 1024); }};

    QByteArray text;
    /// The index that the next piece must carry.
    int next = 0;
    /// The text is a whole message's, which a message delivered holds; the next piece starts anew.
    bool isComplete = false;
    /// The message being joined grew past the bound: its text is gone and its pieces are let pass empty up to the
    /// next message.
    bool isRefused = false;
    /// Shared by the clients of one server; none for a join on its own.
    std::shared_ptr<MessageBudget> budget;
    /// The room that this join holds of the budget.
    qsizetype charged = 0;

    /// Brings the share of the budget to the room the text takes now; false, when the text grew and the budget has no
    /// room for it, and then its share stays as it was.
    bool charge();
    /// Drops the text and its room, and gives back its share.
    void release();
};

/// Turns messages into JSON texts and back. One text may hold several messages, each followed by the delimiter.
class JSONSerializer {
public:
    explicit JSONSerializer(QString messageDelimiter = "\n") : _delimiter(std::move(messageDelimiter)) {}

    QString serialize(const Message& message) const;
    /// The messages of a UTF-8 text, as it arrives, in text order. A piece that is not JSON throws `FormatError`, and
    /// then none is returned.
    ///
    /// A chunk's piece of text (`data` of a "CHUNK"'s data) goes straight to the end of the connection's `chunks` as
    /// UTF-8, unchecked, while it is read. The "CHUNK" of the last piece carries the whole joined text as a bytes value
    /// in its place, to be read, and checked, once; the others carry an empty one. A piece whose index is not the next
    /// one throws `Error` and drops the message being joined, and so does a text that cannot be read. A piece that
    /// takes the text past `ChunkJoin::maxSize`, or its room past what the budget has left, drops the text and is
    /// marked as refused, and so are the pieces of the same message after it, whatever their indexes, up to the next
    /// piece 0.
    std::vector<Message> deserialize(QByteArrayView utf8, ChunkJoin& chunks) const;
    /// The same, the pieces of this text joined among themselves.
    std::vector<Message> deserialize(QByteArrayView utf8) const;

private:
    std::vector<Message> read(QByteArrayView utf8, ChunkJoin& chunks) const;
    /// The kept text from `from` on as text, taken off the end of `kept`.
    static Value readKept(QByteArray& kept, qsizetype from);
    /// Joins the piece that stands from `from` on in the chunks' text.
    static void join(Message& message, qsizetype from, ChunkJoin& chunks);

    QString _delimiter;
};

/// One counter for the whole process: client numbers run 0, 1, 2… in the order in which connections arrive, over every
/// server, and wrap after 4294967295.
quint32 nextUniqueId();

} // namespace lm::kilnserver
