#include "whiteboard/p2p/peer_types.h"

#include "platform/codec/class_aliases.h"
#include "platform/core/clock.h"
#include "platform/core/property_table.h"

#include <QRandomGenerator>

namespace lm::whiteboard::p2p {

QString PeerType::toString(quint32 type) {
    switch (type) {
    case BASIC: return "BASIC";
    case PAIR_CLIENT: return "PAIR_CLIENT";
    case PAIR_SERVER: return "PAIR_SERVER";
    default: return QString("PeerType[type=%1]").arg(type);
    }
}

PeerData::PeerData(QString name, quint32 type) : type(type == 0 ? PeerType::BASIC : type), name(std::move(name)) {
    created = Clock::date();
}

void PeerData::registerClass() {
    codec::registerClassAlias<PeerData>(ALIAS);
}

const PropertyTable& PeerData::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("type", &PeerData::type),
                                         property("id", &PeerData::id),
                                         property("name", &PeerData::name),
                                         property("created", &PeerData::created),
                                         property("extras", &PeerData::extras),
                                     }};
    return table;
}

ResponseData::ResponseData(const Value& record)
    : method(record["method"].toString()), result(record["result"]), error(record["error"].toString()),
      sender(record["sender"].toString()) {}

Value ResponseData::toValue() const {
    return Value::map({{"method", method}, {"result", result}, {"error", error}, {"sender", sender}});
}

QString CodeGenerator::createPairCode() {
    // Rounding a draw from [0, 9) gives the two end digits half the chance of the others.
    static const QString digits = "0123456789";
    QString code;
    for (int i = 0; i < 4; ++i)
        code += digits[qRound(QRandomGenerator::global()->generateDouble() * 9)];
    return code;
}

} // namespace lm::whiteboard::p2p
