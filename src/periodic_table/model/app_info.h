#pragma once

#include <QString>

namespace lm::kelvorn {

/// What the about tab and the logo say of the program.
struct AppInfo {
    QString version = "0.0";
    QString title = "Periodic Table";
    /// Empty when the installation names no web site.
    QString linkUrl = {};
    /// HTML.
    QString description = {};
    QString language = "en";
};

} // namespace lm::kelvorn
