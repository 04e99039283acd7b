#include "model/monitoring/tracking.h"

#include "foundation/globals/path.h"
#include "foundation/util/log.h"
#include "model/hooks.h"
#include "model/monitoring/analytics.h"

namespace lm {
namespace {

struct Report {
    QString title;
    QString message;
    Millis time{-std::numeric_limits<double>::infinity()};
};

Global<Report> lastReport;

/// Remembers a report that is not a repeat.
bool wasLogged(const QString& title, const QString& message) {
    if (lastReport->title == title && lastReport->message == message && Clock::now() - lastReport->time < 3s)
        return true;
    lastReport = {title, message, Clock::now()};
    return false;
}

} // namespace

void trackView(const QString& view) {
    Analytics::view(view);
}

void trackClick(const QString& click, const QString& category) {
    Analytics::click(click, category);
}

void trackAction(const QString& action, const QString& category) {
    Analytics::action(action, category);
}

void trackError(const QString& title, const QString& message) {
    const QString text = message.isNull() ? "" : message;
    if (wasLogged(title, text))
        return;
    Log::error(title, text, true);
    if (!Path::DOMAIN_SERVICES().isEmpty())
        modelHooks().postErrorReport(title, text);
}

} // namespace lm
