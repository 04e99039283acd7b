#pragma once

#include "platform/runtime/media.h"
#include "platform/runtime/web_view.h"

class QWidget;

// What the plug-ins export. Each writes a new object to `result`.
extern "C" {
void lumetrasCreateMedia(lm::Ref<lm::runtime::Media>& result);
void lumetrasCreateWebView(lm::Ref<lm::runtime::WebView>& result, QWidget* parent);
}
