#pragma once

#include <QString>

namespace lm {

/// Usage statistics. They are sent only while the web service is available, only when an analytics address is set, and
/// never from a single-module build.
void trackView(const QString& view = {});
void trackClick(const QString& click, const QString& category = {});
void trackAction(const QString& action, const QString& category = {});

/// Reports an error to the web service and writes it to the log file. A repeat of the last report within 3 seconds is
/// dropped.
void trackError(const QString& title, const QString& message = {});

} // namespace lm
