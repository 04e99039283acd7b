/*
 * Sends errors and warnings to listeners on the Problems singleton, or prints them to the console
 * when nobody listens or a report is already under way. reportCurrentException turns whatever was
 * caught into an Error first.
 */
#include "platform/core/errors.h"

#include "platform/core/global.h"

#include <QScopedValueRollback>

namespace lm {

template <class Payload>
void Problems::report(const EventType<Payload>& type, const Payload& payload, const QString& line) {
    // A listener that itself fails must not start another round of reports.
    if (_isReporting || !hasListener(type)) {
        qWarning("%s", qUtf8Printable(line));
        return;
    }
    const QScopedValueRollback reporting(_isReporting, true);
    // If a listener throws, guarded reports that too, and the flag set above sends it to the
    // console.
    guarded([&] { dispatch(type, payload); });
}

void Problems::reportUncaught(const Error& error) {
    report(UNCAUGHT_ERROR, error, "Uncaught error: " + error.message());
}

void Problems::warn(const QString& source, const QString& message) {
    report(WARNING, Warning{source, message}, source + " => " + message);
}

Problems& problems() {
    return singleton<Problems>();
}

void reportCurrentException() {
    try {
        // Rethrowing recovers the exception's type, which needs an exception being handled.
        throw;
    } catch (const Error& error) {
        problems().reportUncaught(error);
    } catch (const std::exception& error) {
        problems().reportUncaught(Error(QString::fromUtf8(error.what())));
    } catch (...) {
        problems().reportUncaught(Error("Unknown exception"));
    }
}

} // namespace lm
