#include "nembrel/net/jscript.h"

#include "foundation/util/stage_util.h"
#include "nembrel/log/log.h"
#include "nembrel/util/console/msg.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/display_object.h"
#include "platform/runtime/page_script.h"

namespace lm::nembrel {
namespace {

struct LoadAddress {
    QString protocol, domainName, domain;
};

Global<std::optional<LoadAddress>> loadAddress;

const LoadAddress& address() {
    if (!*loadAddress) {
        StageUtil::getRootContainer();
        const QStringList pieces = QString(*StageUtil::URL).split('/');
        LoadAddress read;
        read.protocol = pieces.value(0).section(':', 0, 0);
        const int index = read.protocol == "file" ? 3 : 2;
        read.domainName = index < pieces.size() ? pieces[index] : QString();
        read.domain = read.protocol + "://" + (read.domainName.isNull() ? "null" : read.domainName);
        loadAddress = read;
    }
    return **loadAddress;
}

} // namespace

bool JScript::available() {
    return runtime::pageScript().isAvailable();
}

QString JScript::url() {
    if (!available())
        return {};
    const Value answer = runtime::pageScript().call("window.location.href.toString");
    return answer.isNull() ? QString("null") : answer.toString();
}

QString JScript::getUserAgent() {
    if (!available())
        throw Error("JScript: the page's script interface is not available");
    return runtime::pageScript().call("function() {return navigator.userAgent;}").toString();
}

Value JScript::execComplexFunction(const QString& expression) {
    if (!available())
        throw Error("JScript: the page's script interface is not available");
    return runtime::pageScript().call(expression + ".toString");
}

void JScript::addCallBack(const QString& name, DynamicCall function) {
    runtime::pageScript().addCallback(name, std::move(function));
}

Value JScript::call(const QString& function, const std::vector<Value>& arguments) {
    if (!available())
        return {};
    try {
        return runtime::pageScript().call(function, arguments);
    } catch (const std::exception&) {
        return {};
    }
}

void JScript::openBrowserWindow(const QString& address, const QString& window) {
    if (available()) {
        const QString agent = getUserAgent().toLower();
        bool opensItself = agent.contains("firefox");
        if (const qsizetype at = agent.indexOf("msie"); at >= 0) {
            bool isNumber = false;
            const double version = agent.mid(at + 5, 3).toDouble(&isNumber);
            opensItself = opensItself || (isNumber && version >= 7);
        }
        if (opensItself) {
            call("window.open", {address, window});
            return;
        }
    }
    runtime::pageScript().navigate(address, window);
}

QString DomainUtil::getProtocol() {
    return address().protocol;
}

QString DomainUtil::getDomainName() {
    return address().domainName;
}

QString DomainUtil::getDomain(const std::optional<QString>& alternative) {
    if (alternative && address().protocol == "file")
        return *alternative;
    return address().domain;
}

bool DomainUtil::isLocalHost() {
    return address().domainName == "localhost" || address().domainName == "127.0.0.1";
}

bool DomainUtil::isOnline() {
    const QString page = JScript::url();
    return !page.isNull() && page != "null";
}

QString DomainUtil::getPathForEmbeddingHTML() {
    return JScript::url();
}

QString DomainUtil::getOrvixPath() {
    const QString page = JScript::url();
    const qsizetype slash = page.lastIndexOf('/');
    return slash < 0 ? QString("") : page.left(slash + 1);
}

void DomainUtil::reset() {
    loadAddress = std::nullopt;
}

bool ApplicationUtil::hasClass(const QString& name) {
    return ClassDomain::program()->has(name);
}

Ref<display::DisplayObject> ApplicationUtil::createDisplayObject(const QString& name) {
    return as<display::DisplayObject>(ClassDomain::program()->create(name));
}

void ApplicationUtil::browserAlert(const QString& message) {
    if (DomainUtil::isOnline()) {
        JScript::call("alert", {message});
        return;
    }
    trace(message);
    try {
        Msg::output(message);
    } catch (const std::exception&) {
    }
}

} // namespace lm::nembrel
