/*
 * Splits a payload into its parts and joins them again in one fixed order: id, scene, animation,
 * application part, extras, asset part. Reading and writing both send the extras through
 * `readExtras`, so the limits of reading also hold for what is written. `head()` and `tail()`
 * serve the direct and the deferred way of packing, which differ only in when the animation bytes
 * are compressed.
 */
#include "animator/data/lpl_data.h"

#include "animator/codec/animation_encoder.h"
#include "animator/records/byte_array_helper.h"
#include "animator/records/class_aliases.h"
#include "animator/records/lesson_bounds.h"
#include "platform/codec/amf3.h"
#include "platform/codec/xml.h"

namespace lm::animator {
namespace {

/// The extras that hold XML, which the lesson parses once it is read.
const QString* const XmlKeys[] = {&LPLData::EXTRAS_STRUCT_KEY, &LPLData::EXTRAS_LOCALE_KEY,
                                  &LPLData::EXTRAS_ATLASXML_HD_KEY, &LPLData::EXTRAS_ATLASXML_SD_KEY};

/// The extras object of a payload, bounded by what its values take whatever the part's size, and by what the trees of
/// its XML take once parsed, against the same budget.
Value readExtras(const QByteArray& part) {
    registerAnimatorClassAliases(); // the label dump's records
    codec::Amf3Reader reader(part);
    // A class without a registered alias is refused, which is why the aliases are registered
    // before the read.
    reader.refusesUnknownAliases = true;
    reader.memoryLimit = LessonBounds::MaxPayloadExtrasMemory;
    try {
        Value extras = reader.readValue();
        // One budget serves both: with a limit of 100 and 70 used by the reader, 30 are left;
        // trees costing 20 and 15 then bring it to 10 and to -5, and the second one throws.
        qsizetype left = LessonBounds::MaxPayloadExtrasMemory - reader.memoryUsed();
        for (const QString* key : XmlKeys)
            if (const Value xml = extras.isMap() ? extras[*key] : Value();
                xml.isText() || xml.kind() == Value::Kind::Xml)
                if ((left -= codec::XmlElement::treeCost(xml.toString().toUtf8())) < 0)
                    throw codec::SizeError("The payload's XML would take more than its extras may");
        return extras;
    } catch (const codec::SizeError&) {
        // The size error of the XML check above lands here as well, so callers get the same
        // message for either excess.
        throw codec::SizeError(QString("The payload's extras would take more than %1 MiB, the most that a payload's "
                                       "may take")
                                   .arg(LessonBounds::MaxPayloadExtrasMemory >> 20));
    }
}

} // namespace

LPLData::LPLData(const QByteArray& bytes) {
    parse(bytes);
}

bool LPLData::parse(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    codec::ByteReader input(bytes);
    encoder_id = input.readText();
    // A payload may end after any part. One that holds the id and two parts fills `awdData` and
    // `aniData`, and `appData` keeps what it held.
    for (QByteArray* part : {&awdData, &aniData, &appData}) {
        if (input.remaining() == 0)
            break;
        *part = ByteArrayHelper::retrieve(input);
    }
    if (input.remaining() > 0) {
        const QByteArray extras = ByteArrayHelper::retrieve(input);
        _extras = extras.isEmpty() ? Value(nullptr) : readExtras(extras);
    }
    if (input.remaining() > 0)
        assetData = ByteArrayHelper::retrieve(input);
    // Reached only when every part present was read, so a throw leaves the flag as it was.
    _hasData = true;
    return true;
}

QByteArray LPLData::head() const {
    codec::ByteWriter output;
    output.writeText(encoder_id.isEmpty() ? QString("NONE") : encoder_id);
    ByteArrayHelper::append(output, awdData);
    return output.bytes();
}

QByteArray LPLData::tail() const {
    codec::ByteWriter output;
    ByteArrayHelper::append(output, appData);
    const QByteArray extras = codec::encodeAmf3(_extras.isNull() ? Value(nullptr) : _extras);
    readExtras(extras); // what its reader would refuse is not written
    ByteArrayHelper::append(output, extras);
    ByteArrayHelper::append(output, assetData);
    return output.bytes();
}

namespace {

QByteArray joined(const QByteArray& head, const QByteArray& animation, const QByteArray& tail) {
    QByteArray payload;
    // The 4 bytes are the length that `append` writes before the animation: 10 + 4 + 100 + 20
    // gives 134.
    payload.reserve(head.size() + 4 + animation.size() + tail.size());
    payload += head;
    ByteArrayHelper::append(payload, animation);
    return payload += tail;
}

} // namespace

QByteArray LPLData::getConsolidatedData() const {
    return joined(head(), aniData, tail());
}

UnpackedLPL LPLData::unpacked() const {
    return {head(), tail(), {aniData}};
}

QByteArray UnpackedLPL::pack(const std::function<void(double)>& progress) const {
    return joined(head, packAnimationRecord(record, progress), tail);
}

Value LPLData::getExtraData(const QString& key) const {
    return _extras.contains(key) ? _extras[key] : Value(nullptr);
}

void LPLData::addExtraData(const QString& key, const Value& value) {
    // Extras read as null become a map here, so a key can be added to a payload that came without
    // any.
    if (!_extras.isMap())
        _extras = Value::map();
    _extras.set(key, value);
}

} // namespace lm::animator
