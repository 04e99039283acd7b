#include "animator/data/lpl_data.h"

#include "animator/records/byte_array_helper.h"
#include "animator/records/class_aliases.h"
#include "platform/codec/amf3.h"

namespace lm::animator {

LPLData::LPLData(const QByteArray& bytes) {
    parse(bytes);
}

bool LPLData::parse(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    codec::ByteReader input(bytes);
    encoder_id = input.readText();
    for (QByteArray* part : {&awdData, &aniData, &appData}) {
        if (input.remaining() == 0)
            break;
        *part = ByteArrayHelper::retrieve(input);
    }
    if (input.remaining() > 0) {
        const QByteArray extras = ByteArrayHelper::retrieve(input);
        if (extras.isEmpty()) {
            _extras = nullptr;
        } else {
            registerAnimatorClassAliases(); // the label dump's records
            codec::Amf3Reader reader(extras);
            reader.refusesUnknownAliases = true;
            reader.memoryLimit = 16 * extras.size() + 64 * 1024;
            _extras = reader.readValue();
        }
    }
    if (input.remaining() > 0)
        assetData = ByteArrayHelper::retrieve(input);
    _hasData = true;
    return true;
}

QByteArray LPLData::getConsolidatedData() const {
    codec::ByteWriter output;
    output.writeText(encoder_id.isEmpty() ? QString("NONE") : encoder_id);
    for (const QByteArray* part : {&awdData, &aniData, &appData})
        ByteArrayHelper::append(output, *part);
    ByteArrayHelper::append(output, codec::encodeAmf3(_extras.isNull() ? Value(nullptr) : _extras));
    ByteArrayHelper::append(output, assetData);
    return output.bytes();
}

Value LPLData::getExtraData(const QString& key) const {
    return _extras.contains(key) ? _extras[key] : Value(nullptr);
}

void LPLData::addExtraData(const QString& key, const Value& value) {
    if (!_extras.isMap())
        _extras = Value::map();
    _extras.set(key, value);
}

} // namespace lm::animator
