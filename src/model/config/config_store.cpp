#include "foundation/designpatterns/memento.h"
#include "model/config/config.h"
#include "model/config/store_cipher.h"
#include "model/records/class_aliases.h"
#include "platform/codec/amf3.h"
#include "platform/runtime/shared_object.h"
#include "services/lang/language.h"

namespace lm {
namespace {

runtime::SharedObject openStore() {
    registerModelClassAliases();
    return runtime::SharedObject("lumetra_config");
}

bool holdsEncipheredValue(const QString& key) {
    return key == "login" || key == "password" || key == "latest_organization" || key == "latest_modules";
}

} // namespace

void Config::saveById(const QString& key, const Value& value, bool encrypt) {
    auto store = openStore();
    store.remove(key);
    store.set(StoreCipher::encipherText(key), encrypt ? StoreCipher::encipher(value) : value);
    store.flush();
}

Value Config::getById(const QString& key) {
    const auto store = openStore();
    if (const Value plain = store.get(key); !plain.isNull())
        return plain;
    const Value entry = store.get(StoreCipher::encipherText(key));
    return holdsEncipheredValue(key) && entry.isText() ? StoreCipher::decipher(entry.toString()) : entry;
}

Value Config::getDataByKey(const QString& key) {
    return openStore().get(key);
}

void Config::setProperty(const QString& key, const Value& value) {
    auto store = openStore();
    store.set(key, value);
    store.flush();
}

bool Config::isNotOff(const QString& key) {
    const Value flag = getDataByKey(key);
    return flag.isNull() || flag.toBool();
}

void Config::saveMemento(const QString& key, const Ref<IMemento>& memento) {
    saveById(key, codec::encodeAmf3(memento));
}

Ref<IMemento> Config::getMemento(const QString& key) {
    try {
        return codec::decodeAmf3(getById(key).toBytes()).asObject<IMemento>();
    } catch (const codec::FormatError&) {
        return nullptr;
    }
}

void Config::resetAutoLogin() {
    setLogin("");
    setPassword("");
    setAutoLogin(false);
}

codec::XmlElement Config::LATEST_MODULES() {
    try {
        return codec::XmlElement::parse(getById("latest_modules").toString().toUtf8());
    } catch (const codec::FormatError&) {
        return {};
    }
}

void Config::setLatestModules(const codec::XmlElement& modules) {
    saveById("latest_modules", XmlText{QString::fromUtf8(modules.toBytes())}, true);
}

Ref<Language> Config::LANGUAGE() {
    return getDataByKey("language").asObject<Language>();
}

void Config::setLanguage(const Ref<Language>& language) {
    setProperty("language", language);
}

} // namespace lm
