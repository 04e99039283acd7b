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
    /// A piece of a message in chunks that grew past `ChunkJoin::maxSize` or its connection's `Allowance`, which
    /// carries no text: the first such piece is `First`, the pieces of the same message after it are `Rest`.
    enum class Refusal { None, First, Rest } refusal = Refusal::None;

    static quint32 now();
};

/// What one connection of a message server may hold of what its client has sent and the program has not yet taken:
/// the bytes of a frame being read, the fragments of a message, a message in chunks being joined, the answers that
/// its client leaves unread. The page that holds its panel's channel takes from a room kept for it alone, as large as
/// its largest message needs; every other connection takes a small share of one room that all of them share, over
/// every server of the process, so that whatever they send, they hold no more than that together, and nothing of the
/// page's. What a connection holds comes back when it goes.
class Allowance {
public:
    /// The page's room: a message in chunks of `ChunkJoin::maxSize` takes up to twice that while its text grows, and
    /// a message in fragments (8 MiB) and a frame being read (1 MiB) may be on their way beside it.
    static inline Global<qsizetype> servedRoom{[] { return qsizetype(2 * 64 + 8 + 2) * 1024 * 1024; }};
    /// What all other connections hold together: a frame of the largest size for each of a few of them. They have a
    /// few seconds to join the panel's channel and no reason to send much before; later ones are closed when they
    /// would hold more.
    static inline Global<qsizetype> guestRoom{[] { return qsizetype(16) * 1024 * 1024; }};
    /// What each of them holds at most: one frame of the largest size, with a read and an opening request beside it.
    static inline Global<qsizetype> guestShare{[] { return qsizetype(2) * 1024 * 1024; }};

    Allowance();
    Allowance(const Allowance&) = delete;
    Allowance& operator=(const Allowance&) = delete;
    ~Allowance();

    /// Takes `bytes` more; takes nothing and answers false when the connection may not hold that much.
    bool take(qsizetype bytes);
    void giveBack(qsizetype bytes);
    /// From now on the connection takes from the page's room; what it held moves there.
    void serve();
    bool isServed() const { return _isServed; }
    qsizetype held() const { return _held; }
    /// What all connections but the pages' hold now, over the process.
    static qsizetype guestsHeld();

private:
    struct Room {
        qsizetype held = 0;
    };
    static std::shared_ptr<Room> guests();

    /// Kept by each connection, so that one that outlives a run gives back to the room it took from.
    std::shared_ptr<Room> _guests;
    qsizetype _held = 0;
    bool _isServed = false;
};

/// One thing that a connection holds, charged to its allowance at the size it has now.
class Charge {
public:
    /// Brings the charge to `bytes`; false, and the charge as it was, when the allowance has no room for the growth.
    bool set(Allowance* allowance, qsizetype bytes);
    qsizetype bytes() const { return _bytes; }

private:
    qsizetype _bytes = 0;
};

/// The pieces of a message that a client sends in chunks, as they are joined: one for each connection, kept from one
/// message to the next so that its room is used again.
struct ChunkJoin {
    ChunkJoin() = default;
    explicit ChunkJoin(Allowance* allowance) : allowance(allowance) {}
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
    /// The connection's, which outlives the join; none for a join on its own.
    Allowance* allowance = nullptr;
    /// The room that the text takes of the allowance.
    Charge charged;

    /// Brings the charge to the room the text takes now; false, when the text grew and the allowance has no room for
    /// it, and then the charge stays as it was.
    bool charge() { return charged.set(allowance, text.capacity()); }
    /// Drops the text and its room, and gives back its charge.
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
    /// takes the text past `ChunkJoin::maxSize`, or its room past what the connection's allowance has left, drops the
    /// text and is marked as refused, and so are the pieces of the same message after it, whatever their indexes, up to
    /// the next piece 0.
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
