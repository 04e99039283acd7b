#pragma once

#include <QString>

namespace lm {

/// Works out the scope and the custom variables of a view or event, and whether it may be sent. Call it through the
/// functions of `tracking.h`.
struct Analytics {
    Analytics() = delete;

    static void view(const QString& value);
    static void click(const QString& value, const QString& category = {});
    static void action(const QString& value, const QString& category = {});

    /// Where the user is: the running module's name, else the screen's, else "Lumetras". Error reports carry it too.
    static QString scope();
};

} // namespace lm
