#pragma once

#include "platform/core/object.h"

#include <QString>

namespace lm {

class Webview;

/// The address of the web service's connect pages, for the user logged in and this system. The share page adds the
/// files it shares; the connect area shows the address as it is.
QString connectPageAddress();

/// A web view for a connect page. The page speaks to the program only through its actions, so it carries no bridge and
/// is ready once it has loaded; its links stay in the view, and it logs nothing.
Ref<Webview> makeConnectWebview();

} // namespace lm
