#include "platform/codec/amf3.h"
#include "platform/core/property_table.h"

#include <gmock/gmock.h>

namespace lm::codec {
namespace {

class Note : public Object {
public:
    const PropertyTable& properties() const override {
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
    strict.refusesUnknownAliases = true;
    EXPECT_THROW(strict.readValue(), FormatError);
}

TEST(Amf3Strict, AMemberWithoutGetterIsReadAndNeverWritten) {
    const ThreadClassAliases aliases;
    registerClassAlias<Note>("Note");
    auto old = Value::map({{"oldText", "kept"}});
    old.asMap()->alias = "Note";
    const Value read = decodeAmf3(encodeAmf3(old));
    EXPECT_EQ(read.asObject<Note>()->text, "kept");
    const auto members = read.members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].first, "text");
    EXPECT_TRUE(read["oldText"].isUndefined());
}

} // namespace
} // namespace lm::codec
