/*
 * Pins down the AMF3 writer and reader against fixed bytes, then checks what they keep: aliases,
 * cycles, shared byte arrays, memory budgets and large arrays held apart. Most expectations turn
 * on the reference tables, in which a text or object met again is written as an index to its first
 * appearance. An index therefore depends on everything written earlier, and a change in the order
 * of writing changes the bytes. The last test feeds malformed input, which has to end in a
 * FormatError.
 */
#include "platform/codec/amf3.h"
#include "platform/core/property_table.h"

#include <gmock/gmock.h>

namespace lm::codec {
namespace {

// fromHex() skips the spaces, so the digits can be grouped for reading.
QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

Value typedList(ValueList::Type type, std::vector<Value> items, const QString& elementAlias = {}) {
    return make<ValueList>(ValueList{.items = std::move(items), .type = type, .elementAlias = elementAlias});
}

struct Pin : Object {
    const PropertyTable& properties() const override {
        // The order here is the order of the members in the bytes: x, then t. An untouched Pin is
        // written as 04 01 for x and 01 for its null text.
        static const PropertyTable table{Object::properties(), {property("x", &Pin::x), property("t", &Pin::t)}};
        return table;
    }
    int x = 1;
    QString t;
};

struct Packed : Object, IExternalizable {
    void writeExternal(Amf3Writer& output) const override {
        // readExternal() must take the same parts in the same order, as nothing in the bytes marks
        // where the number ends. The class name "E" is already in the text table when the content
        // "E" follows, so the content is written as the reference 06 00.
        output.write<std::uint16_t>(7);
        output.writeValue(content);
    }
    void readExternal(Amf3Reader& input) override {
        EXPECT_EQ(input.read<std::uint16_t>(), 7);
        content = input.readValue();
    }
    Value content = "E";
};

TEST(Amf3, MatchesThePublishedFormatByteForByte) {
    registerClassAlias<Pin>("P");
    registerClassAlias<Packed>("E");
    using Type = ValueList::Type;
    // Used twice in one list below. The list is object 0, the byte array 1 and this map 2, so its
    // second use is 0A 04, the index doubled with the low bit clear. The separate empty map after
    // it is written anew and refers only to the class description.
    const Value shared = Value::map();
    // Has an item and a named member: the name "k" and its value come first, an empty name ends
    // them, and the item follows.
    const Value mixed = Value::list({1});
    mixed.asList()->named.set("k", true);

    // Integers take seven bits a byte up to 0x1FFFFF, and from 0x200000 a fourth byte that carries
    // eight. They hold 29 bits with sign, so -(1 << 28) still fits, while 1 << 28 is written as a
    // double. Lengths are doubled with the low bit set and count UTF-8 bytes: "é" has two, hence
    // 05. The empty text is written as 01 each time and takes no place in the table, so the second
    // "x" refers to index 0.
    const std::pair<Value, const char*> cases[] = {
        {{}, "00"},
        {nullptr, "01"},
        {false, "02"},
        {127, "04 7F"},
        {128, "04 81 00"},
        {0x1FFFFF, "04 FF FF 7F"},
        {0x200000, "04 80 C0 80 00"},
        {-1, "04 FF FF FF FF"},
        {-(1 << 28), "04 C0 80 80 00"},
        {1 << 28, "05 41 B0 00 00 00 00 00 00"},
        {1.5, "05 3F F8 00 00 00 00 00 00"},
        {"é", "06 05 C3 A9"},
        {QDateTime::fromMSecsSinceEpoch(2), "08 01 40 00 00 00 00 00 00 00"},
        {XmlText{"<a/>"}, "0B 09 3C 61 2F 3E"},
        {QByteArray("\1\2"), "0C 05 01 02"},
        {Value::map(), "0A 0B 01 01"},
        {Value::map({{"a", "a"}}), "0A 0B 01 03 61 06 00 01"},
        {Value::list({"", "", "x", "x"}), "09 09 01 06 01 06 01 06 03 78 06 00"},
        {mixed, "09 03 03 6B 03 01 04 01"},
        {Value::list({QByteArray(""), shared, shared, Value::map()}), "09 09 01 0C 01 0A 0B 01 01 0A 04 0A 01 01"},
        {Value::list({make<Pin>(), make<Pin>()}), "09 05 01 0A 23 03 50 03 78 03 74 04 01 01 0A 01 04 01 01"},
        {make<Packed>(), "0A 07 03 45 00 07 06 00"},
        {typedList(Type::IntVector, {-2}), "0D 03 00 FF FF FF FE"},
        {typedList(Type::UintVector, {0xFFFFFFFEu}), "0E 03 00 FF FF FF FE"},
        {typedList(Type::DoubleVector, {2}), "0F 03 00 40 00 00 00 00 00 00 00"},
        {typedList(Type::ObjectVector, {nullptr}, "*"), "10 03 00 03 2A 01"},
        {make<ValueDictionary>(ValueDictionary{{{1, "v"}}}), "11 03 00 04 01 06 03 76"}};
    // Encoding the decoded value again shows that reading keeps the kind and the sharing, without
    // comparing the values themselves.
    for (const auto& [value, digits] : cases) {
        EXPECT_EQ(encodeAmf3(value).toHex(), hex(digits).toHex()) << digits;
        EXPECT_EQ(encodeAmf3(decodeAmf3(hex(digits))).toHex(), hex(digits).toHex()) << digits;
    }
}

TEST(Amf3, ReadsEveryAliasWritesTheLatestAndMakesAnUnknownOnePlain) {
    // "P" with the members "z", which the class lacks, and "x".
    const QByteArray stored = hex("0A 23 03 50 03 7A 03 78 03 04 09");
    // This has to come before the registration: while "P" is unknown the object is read as a plain
    // map, and afterwards the same bytes give a Pin.
    EXPECT_EQ(decodeAmf3(stored).asMap()->get("x"), 9);

    registerClassAlias<Pin>("P");
    // Both names now lead to Pin. Reading accepts either, and writing takes the one registered
    // last, so the name bytes turn from 03 50 to 03 51.
    registerClassAlias<Pin>("Q");
    const auto pin = decodeAmf3(stored).asObject<Pin>();
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->x, 9);
    EXPECT_TRUE(encodeAmf3(pin).startsWith(hex("0A 23 03 51")));
}

TEST(Amf3, ACloneKeepsCyclesAndTellsNullFromEmpty) {
    registerClassAlias<Pin>("P");
    const auto blank = make<Pin>();
    // An empty text, unlike the null one of an untouched Pin; the two are written differently and
    // must stay apart in the copy.
    blank->t = "";
    const Value original = Value::map({{"unset", make<Pin>()}, {"blank", blank}});
    original.set("self", original);

    const Value copy = deepClone(original);
    EXPECT_NE(copy, original);
    // The copy must refer to itself and not back to the original.
    EXPECT_EQ(copy["self"], copy);
    EXPECT_TRUE(copy["unset"].asObject<Pin>()->t.isNull());
    EXPECT_FALSE(copy["blank"].asObject<Pin>()->t.isNull());
    // Each map holds itself, so counting references alone would never free it; emptying it breaks
    // the cycle.
    original.asMap()->clear();
    copy.asMap()->clear();
}

TEST(Amf3, CopiesOfOneByteArrayAreWrittenOnceAndReadAsOne) {
    const QByteArray block(4096, 'b');
    const QByteArray stored = encodeAmf3(Value::list(std::vector<Value>(20'000, block)));
    // Room for one full block and three bytes for each use, about 64 KB; writing every copy out
    // would take some 82 MB.
    EXPECT_LT(stored.size(), block.size() + 3 * 20'000 + 16);
    const auto read = decodeAmf3(stored).asList();
    ASSERT_EQ(read->items.size(), 20'000u);
    EXPECT_EQ(read->items.front().toBytes(), block);
    // Equal addresses show that the items share one block, which comparing contents could not.
    EXPECT_EQ(read->items.front().toBytes().constData(), read->items[1].toBytes().constData()) << "the copy read first";
    EXPECT_EQ(read->items[1].toBytes().constData(), read->items.back().toBytes().constData());

    // A reader over memory lets go of the arrays that nothing else holds, members that a class does not have: one
    // referred to after that is copied out of the input again.
    registerClassAlias<Pin>("P");
    // Keeps the arrays alive and shares their memory with the members, so that the writer
    // recognises the first and last when they come again and writes references.
    std::vector<QByteArray> skipped;
    const Value members = Value::map();
    members.asMap()->alias = "P";
    // Pin has none of these members, so reading drops all forty. Each array has its own fill byte,
    // so a reference resolved to the wrong one would show.
    for (int index = 0; index < 40; ++index)
        members.set("m" + QString::number(index), skipped.emplace_back(64, char('a' + index)));
    const auto again = decodeAmf3(encodeAmf3(Value::list({members, skipped.front(), skipped.back()}))).items();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1].toBytes(), skipped.front());
    EXPECT_EQ(again[2].toBytes(), skipped.back());

    // Equal arrays that share no memory are arrays of their own, and empty ones are written as they are.
    EXPECT_EQ(encodeAmf3(Value::list({QByteArray("ab"), QByteArray("ab"), QByteArray(), QByteArray()})).toHex(),
              hex("09 09 01 0C 05 61 62 0C 05 61 62 0C 01 0C 01").toHex());
    const QByteArray one("\1");
    // Arrays and objects share one table: the list is 0, the array 1 and the map 2, so the array's
    // second use is 0C 02.
    EXPECT_EQ(encodeAmf3(Value::list({one, Value::map(), one})).toHex(),
              hex("09 07 01 0C 03 01 0A 0B 01 01 0C 02").toHex());
}

/// Writes its content in a writer of its own, and that writer's bytes as one byte array, as a slide writes its body:
/// held apart when the writer holds them, and else as a plain byte array value.
struct Wrapped : Object, IExternalizable {
    void writeExternal(Amf3Writer& output) const override {
        // A writer of its own starts with empty reference tables, which readExternal() needs, as
        // it decodes these bytes by themselves.
        Amf3Writer inner;
        // Without this the nested content would be copied even when the outer writer holds its
        // arrays apart.
        inner.holdsLargeArrays = output.holdsLargeArrays;
        inner.writeValue(content);
        if (output.holdsLargeArrays)
            output.writeByteArray(inner.spliced());
        else
            output.writeValue(inner.bytes());
    }
    // Both ways of writing give a byte array value, so one way of reading serves for both.
    void readExternal(Amf3Reader& input) override { content = decodeAmf3(input.readValue().toBytes()); }
    Value content;
};

TEST(Amf3, ATextOrAnArrayCostsItsBudgetWhatItTakesAtEachUseThatBuildsItAnew) {
    // What its reader charges for a list of the given values, over memory and over a stream, and what its writer
    // charges: always the same.
    const auto costOf = [](const std::vector<Value>& items) {
        // Far beyond what any case uses, so the budgets only count and never stop the work.
        constexpr qsizetype Unbounded = qsizetype(1) << 40;
        Amf3Budget written(Unbounded), read(Unbounded), streamed(Unbounded);
        Amf3Writer writer;
        writer.budget = &written;
        writer.writeValue(Value::list(items));
        Amf3Reader reader(writer.bytes());
        reader.budget = &read;
        reader.readValue();
        // Hands out the bytes in whatever portions the reader asks for and returns 0 at the end;
        // the position lives in the lambda, which is why it is mutable.
        Amf3Reader stream([bytes = writer.bytes(), at = qsizetype(0)](QByteArray& into, qsizetype count) mutable {
            const qsizetype given = std::min(count, bytes.size() - at);
            into.append(bytes.constData() + at, given);
            at += given;
            return given;
        });
        stream.budget = &streamed;
        stream.readValue();
        EXPECT_EQ(written.used(), read.used());
        EXPECT_EQ(streamed.used(), read.used());
        return read.used();
    };
    constexpr qsizetype Length = 1 << 20;
    const QString text(Length, 'e');
    const QString other(Length, 'o');
    const QByteArray bytes(Length, 'b');
    // Taking this away leaves the cost of the items. A text of 1,048,576 characters must then cost
    // 2,097,152 bytes, plus at most 1024 for its place in the list, and no more when it appears
    // twice.
    const qsizetype none = costOf({});
    const struct {
        const char* what;
        std::vector<Value> items;
        qsizetype least, most; // beyond the empty list's
    } cases[] = {
        {"a text, at two bytes a character", {text}, 2 * Length, 2 * Length + 1024},
        {"a text and another", {text, other}, 4 * Length, 4 * Length + 1024},
        {"a text met again by reference, which shares it", {text, text}, 2 * Length, 2 * Length + 1024},
        {"a byte array, at its length", {bytes}, Length, Length + 1024},
        {"a byte array met again by reference, which shares it", {bytes, bytes, bytes}, Length, Length + 1024},
    };
    for (const auto& [what, items, least, most] : cases) {
        SCOPED_TRACE(what);
        const qsizetype cost = costOf(items) - none;
        EXPECT_GE(cost, least);
        EXPECT_LE(cost, most);
    }
}

TEST(Amf3, AWriterThatHoldsLargeArraysMakesTheSameBytesAndCopiesNoneOfThem) {
    registerClassAlias<Wrapped>("W");
    // The seed shifts the pattern, so arrays of different seeds differ at every index they share.
    const auto large = [](int seed, qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype at = 0; at < size; ++at)
            bytes[at] = char(at * 31 + seed);
        return bytes;
    };
    const QByteArray shared = large(1, 300'000), atTheBound = large(2, ByteWriter::HeldArray);
    // One byte short of the bound, so it is copied in with the small values.
    const QByteArray below = large(3, ByteWriter::HeldArray - 1);
    auto nested = make<Wrapped>();
    nested->content = Value::list({shared, large(4, 200'000), below, shared, Value::map({{"n", 7}})});
    auto empty = make<Wrapped>();
    empty->content = QByteArray();
    // Large arrays beside each other, shared in and out of a nested writer, below and at the bound, and texts and
    // numbers between them.
    const Value value = Value::list({shared, shared, atTheBound, large(5, 100'000), large(6, 100'000), below, "text",
                                     nested, Value(nested), empty, 3.5, atTheBound, large(7, 70'000)});

    const QByteArray plain = encodeAmf3(value);
    const SplicedBytes spliced = encodeAmf3Spliced(value);
    EXPECT_EQ(spliced.size(), plain.size());
    // Compared outside the macro, so a failure does not print the whole of both arrays.
    EXPECT_TRUE(spliced.joined() == plain);
    // Each large array is held once where it is written in full (the shared one also inside the nested writer, whose
    // tables are its own), the very array and not a copy; the small ones are copied in.
    std::vector<const char*> held;
    for (const auto& piece : spliced.pieces)
        held.push_back(piece.second.constData());
    // Five from the outer list (shared, atTheBound and seeds 5, 6 and 7) and two from the nested
    // one (shared and seed 4). Repeats within one writer are references and add none.
    EXPECT_EQ(held.size(), 7u);
    EXPECT_EQ(std::ranges::count(held, shared.constData()), 2);
    EXPECT_EQ(std::ranges::count(held, atTheBound.constData()), 1);
    EXPECT_EQ(std::ranges::count(held, below.constData()), 0);
    // The array below the bound is copied twice, once by each writer; a large array copied in by
    // mistake would exceed this allowance.
    EXPECT_LT(spliced.plain.size(), 3 * below.size() + 1000);

    // A plain writer's bytes read back whole; one that holds arrays gives its bytes only joined.
    const auto read = decodeAmf3(spliced.joined()).asList();
    ASSERT_EQ(read->items.size(), 13u);
    // Item 7 is the nested object, and item 1 of its content is the array with seed 4.
    EXPECT_EQ(read->items[7].asObject<Wrapped>()->content.asList()->items[1].toBytes(), large(4, 200'000));
    Amf3Writer holding;
    holding.holdsLargeArrays = true;
    holding.writeValue(shared);
    EXPECT_THROW(holding.bytes(), Error);
    EXPECT_TRUE(encodeAmf3Spliced(Value::list({"a", below})).pieces.empty());
}

TEST(Amf3, HostileInputGivesAnError) {
    // Shallow as written, but each list holds a reference to the one before it.
    Value previous = nullptr;
    std::vector<Value> chain;
    // The first list holds null, the second the first, and so on. Written out, each is a short
    // list with a reference, so the reader has to follow references to notice a depth of twice
    // MaxDepth.
    while (chain.size() < 2 * MaxDepth)
        chain.push_back(previous = Value::list({previous}));

    // The inputs end too early, use an unknown marker, refer to entries that do not exist, claim
    // counts far beyond the bytes that follow, or nest 100,000 deep. In 09 03 01 09 00 a list
    // contains itself while it is still being read, and 0A 07 03 58 names an unregistered class
    // whose content only that class could read.
    const QByteArray cases[] = {hex(""),
                                hex("12"),
                                hex("06 02"),
                                hex("0A 02"),
                                hex("0A 05"),
                                hex("09 FF FF FF FF 01"),
                                hex("0C FF FF FF FF"),
                                hex("0A BF FF FF F3 01"),
                                hex("0A 07 03 3F"),
                                hex("09 03 01 09 00"),
                                hex("09 03 01").repeated(100'000),
                                hex("0D FF FF FF FF 00"),
                                hex("0F 05 00 40 00"),
                                hex("10 FF FF FF FF 00 01"),
                                hex("10 03 00 01").repeated(100'000),
                                hex("11 FF FF FF FF 00"),
                                hex("11 03 00 01").repeated(100'000),
                                hex("0A 07 03 58 00 07"),
                                hex("0B FF FF FF FF"),
                                hex("08 01 00 00"),
                                hex("05 3F F8"),
                                encodeAmf3(Value::list(chain))};
    // Only the first bytes go into the message, as some inputs are hundreds of kilobytes long.
    for (const auto& bytes : cases)
        EXPECT_THROW(decodeAmf3(bytes), FormatError) << bytes.left(12).toHex().toStdString();
}

} // namespace
} // namespace lm::codec
