#include "shell/threads/thread_data.h"

#include "platform/codec/amf3.h"
#include "platform/core/property_table.h"

namespace lm {

namespace {

constexpr auto Alias = "ThreadData";

Value fieldsOf(const ThreadData& record) {
    return Value::map({{"className", record.className},
                       {"methodName", toValue(record.methodName)},
                       {"data", record.data},
                       {"eventType", record.eventType}});
}

} // namespace

QByteArray ThreadData::encode() const {
    const Value fields = fieldsOf(*this);
    fields.asMap()->alias = Alias;
    return codec::encodeAmf3(fields);
}

std::optional<ThreadData> ThreadData::decode(const QByteArray& message) {
    const Value fields = codec::decodeAmf3(message);
    if (!fields.isMap() || fields.asMap()->alias != Alias)
        return {};
    return create(fields["eventType"].toString(), fields["className"].toString(), fields["methodName"].toString(),
                  fields["data"]);
}

QString ThreadData::toString() const {
    QString text = "ThreadData\n";
    for (const auto& [name, value] : fieldsOf(*this).members())
        text += '\t' + name + ": " + (value.isNull() ? "null" : value.toString()) + '\n';
    return text;
}

} // namespace lm
