#include "model/monitoring/piwik_tracker.h"

#include "foundation/util/string_util.h"
#include "platform/codec/json.h"
#include "platform/runtime/device.h"
#include "platform/runtime/shared_object.h"

#include <QRandomGenerator>

namespace lm {
namespace {

QString randomDigits(int count) {
    QString digits;
    while (digits.size() < count)
        digits += QString::number(QRandomGenerator::global()->bounded(10));
    return digits;
}

QString visitorId() {
    runtime::SharedObject store("LumetrasKT3PiwikTracker");
    if (!store.get("uuid").toBool()) {
        store.set("uuid", randomDigits(16));
        store.flush();
    }
    return store.get("uuid").toString();
}

QString customVariablesText(const runtime::NamedTexts& variables, const char* owner) {
    if (variables.size() > 5)
        throw Error(QString("Too much vars for ") + owner);
    QStringList entries;
    for (const auto& [name, value] : variables)
        entries << QString("\"%1\":[%2, %3]")
                       .arg(QString::number(entries.size() + 1), codec::jsonText(name), codec::jsonText(value));
    return '{' + entries.join(',') + '}';
}

} // namespace

PiwikTracker::PiwikTracker(const QString& serviceAddress, int siteId, QString applicationAddress)
    : _requestAddress(serviceAddress + "piwik.php"), _applicationAddress(std::move(applicationAddress)) {
    const QString now = QString::number(Clock::date().toSecsSinceEpoch());
    const QSize screen = runtime::device().screenResolution;
    _fixedParameters = {
        {"idsite", QString::number(siteId)},
        {"rec", "1"},
        {"apiv", "1"},
        {"_id", visitorId()},
        {"_idn", "0"},
        {"_idts", now},
        {"_viewts", now},
        {"_refts", "0"},
        {"cookie", "1"},
        {"fla", "1"},
        {"res", QString("%1x%2").arg(screen.width()).arg(screen.height())},
    };
}

void PiwikTracker::setCustomVariableVisit(const runtime::NamedTexts& variables) {
    _visitVariables = customVariablesText(variables, "visit");
}

void PiwikTracker::setCustomVariablePage(const runtime::NamedTexts& variables) {
    _pageVariables = customVariablesText(variables, "page");
}

void PiwikTracker::trackView(const QString& module, const QString& view, bool isInModule) {
    QString path = (isInModule ? "Screen/Module/" : "Screen/") + module;
    QString title = (isInModule ? "View Module / " : "View ") + module;
    if (!view.isEmpty()) {
        path += '/' + view;
        title += " : " + view;
    }
    send(path + "/show", title);
}

void PiwikTracker::trackEvent(const QString& module, const QString& category, const QString& action,
                              const QString& name) {
    QStringList path{"Event", StringUtil::capitalize(action), module};
    if (!category.isEmpty())
        path << StringUtil::capitalize(category);
    path << StringUtil::capitalize(name);
    send(path.join('/'), "Event " + StringUtil::capitalize(action) + " / " + path.last());
}

void PiwikTracker::send(const QString& path, const QString& title) {
    const QTime time = Clock::date().time();
    ++_requestCount;
    const runtime::NamedTexts varying = {
        {"url", _applicationAddress + path},
        {"action_name", title},
        {"rand", randomDigits(6)},
        {"_idvc", QString::number(_requestCount)},
        {"h", QString::number(time.hour())},
        {"m", QString::number(time.minute())},
        {"s", QString::number(time.second())},
        {"uid", _user},
        {"_cvar", _visitVariables},
        {"cvar", std::exchange(_pageVariables, {})},
        {"new_visit", _requestCount == 1 ? "1" : ""},
    };
    runtime::HttpRequest request{.url = _requestAddress, .form = _fixedParameters, .largestAnswer = LargestAnswer};
    std::ranges::copy_if(varying, std::back_inserter(request.form),
                         [](const auto& parameter) { return !parameter.second.isEmpty(); });
    make<runtime::HttpLoader>()->load(request);
}

} // namespace lm
