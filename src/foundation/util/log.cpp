/*
 * Sends a log line either to the reporter or to the local file, never to both. The three public
 * levels differ only in the label they pass to one shared function, which makes that choice.
 */
#include "foundation/util/log.h"

#include "foundation/globals/session.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

#include <QDebug>

namespace lm {
namespace {

constexpr QStringView Info = u"INFO";

void write(QStringView level, const QString& source, const QString& message, bool omitReport) {
    if (!omitReport && session().serviceAvailable() && Log::reporter) {
        if (level != Info)
            guarded([&] { Log::reporter.get()(source, message); });
        // Leaves for information lines too, which is how they are dropped instead of reaching the
        // file.
        return;
    }
    // The single arg() call fills all places at once, so a "%1" inside the message stays as it is.
    const QString line = QString("[%1 :: %2] %3 => %4")
                             .arg(level, Clock::date().toString(u"d/M/yyyy HH:mm:ss"), source,
                                  message.isNull() ? QString("null") : message);
    if (level != Info)
        Log::print(line);
    try {
        runtime::appendFile(runtime::storagePath("log/log.txt"), line.toUtf8() + '\n');
    } catch (const Error& failure) {
        // Goes to the console directly, since warning() or error() could lead back to the same
        // failing file.
        Log::print("write error: " + failure.message());
    }
}

} // namespace

void Log::info(const QString& source, const QString& message, bool omitReport) {
    write(Info, source, message, omitReport);
}

void Log::warning(const QString& source, const QString& message, bool omitReport) {
    write(u"WARNING", source, message, omitReport);
}

void Log::error(const QString& source, const QString& message, bool omitReport) {
    write(u"ERROR", source, message, omitReport);
}

void Log::print(const QString& text) {
    qInfo().noquote() << text;
}

} // namespace lm
