/*
 * Checks three rules of the AMF3 reader: it can refuse class names that are not registered, it
 * accepts a stored member that the class no longer writes, and it stops when the values it builds
 * outgrow a memory limit. The tests encode a value first and then read the bytes back under
 * differing settings, so they rely on the writer to produce their input.
 */
#include "platform/codec/amf3.h"
#include "platform/core/property_table.h"

#include <gmock/gmock.h>

namespace lm::codec {
namespace {

class Note : public Object {
public:
    const PropertyTable& properties() const override {
        // "oldText" has no getter, only a setter that fills text, so data stored under the former
        // name still loads while writing yields "text" alone.
        static const PropertyTable table{
            Object::properties(),
            {property("text", &Note::text), {"oldText", nullptr, [](Object& note, const Value& value) {
                                                 static_cast<Note&>(note).text = value.toString();
                                             }}}};
        return table;
    }
    QString text;
};

TEST(Amf3Strict, OutsideInputMayNameOnlyRegisteredClasses) {
    const ThreadClassAliases aliases;
    registerClassAlias<Note>("Note");
    auto stranger = Value::map({{"x", 1}});
    stranger.asMap()->alias = "Stranger";
    const QByteArray bytes = encodeAmf3(Value::list({Value(make<Note>()), stranger}));

    EXPECT_EQ(decodeAmf3(bytes)[1].asMap()->alias, "Stranger");
    Amf3Reader strict(bytes);
    // The list's first item is a registered Note, so it is the "Stranger" after it that causes the
    // refusal; the default reader above keeps it as a map with its alias.
    strict.refusesUnknownAliases = true;
    EXPECT_THROW(strict.readValue(), FormatError);
}

TEST(Amf3Strict, AMemberWithoutGetterIsReadAndNeverWritten) {
    const ThreadClassAliases aliases;
    registerClassAlias<Note>("Note");
    // A map with the alias "Note" is written like an object of that class, which gives a record
    // holding just the old member.
    auto old = Value::map({{"oldText", "kept"}});
    old.asMap()->alias = "Note";
    const Value read = decodeAmf3(encodeAmf3(old));
    EXPECT_EQ(read.asObject<Note>()->text, "kept");
    const auto members = read.members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].first, "text");
    EXPECT_TRUE(read["oldText"].isUndefined());
}

TEST(Amf3Strict, AMemoryLimitBoundsWhatFewBytesCanCost) {
    // Each a few bytes an item, and each item many times that in memory, which the limit counts.
    const auto listOf = [](int count, const Value& item) {
        auto list = Value::list({});
        // The same item is added each time, so lists, maps and texts after the first are written
        // as two-byte references.
        for (int i = 0; i < count; ++i)
            list.asList()->items.push_back(item);
        return encodeAmf3(list);
    };
    auto numbers = make<ValueList>();
    numbers->type = ValueList::Type::IntVector;
    numbers->items.assign(100000, 7);
    const std::pair<const char*, QByteArray> inputs[] = {
        {"empty lists", listOf(100000, Value::list({}))},
        {"empty maps", listOf(100000, Value::map())},
        {"undefined", listOf(100000, Value())},
        {"numbers", encodeAmf3(numbers)},
        {"texts", listOf(50000, QString("ab") + QString::number(7))},
    };
    for (const auto& [kind, bytes] : inputs) {
        SCOPED_TRACE(kind);
        Amf3Reader unbounded(bytes);
        EXPECT_NO_THROW(unbounded.readValue());
        EXPECT_GT(unbounded.memoryUsed(), 8 * bytes.size()) << "reckoned at far more than its bytes";

        Amf3Reader bounded(bytes);
        // The first reading measures the full cost; half of it must fail, and exactly that amount
        // must still pass.
        bounded.memoryLimit = unbounded.memoryUsed() / 2;
        EXPECT_THROW(bounded.readValue(), SizeError);
        EXPECT_LE(bounded.memoryUsed(), bounded.memoryLimit + 1024) << "refused as soon as it is over";

        Amf3Reader enough(bytes);
        enough.memoryLimit = unbounded.memoryUsed();
        EXPECT_NO_THROW(enough.readValue());
    }
}

} // namespace
} // namespace lm::codec
