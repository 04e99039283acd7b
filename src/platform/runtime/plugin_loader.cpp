/*
 * Loads the media and web view plug-ins on demand and hands out the objects that their entry
 * points create, or the plain base class where that fails. The media object is created once and
 * kept until it is replaced, while web views come from a factory that callers can exchange.
 */
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/plugins/entry_points.h"
#include "platform/runtime/window/window.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>

namespace lm::runtime {
namespace {

/// The plug-in's object, or the inert base class when the plug-in cannot be loaded. A plug-in stays loaded.
template <class T, class... Args>
Ref<T> createFromPlugin(const char* name, const char* entryPoint, Args... args) {
    QLibrary plugin(resolvePath(QCoreApplication::applicationDirPath(), "../lib/lumetras/liblumetras_") + name);
    // The cast checks nothing, so the argument types deduced from the call must match the
    // declaration in entry_points.h. `resolve` loads the library itself, so a missing file and a
    // missing function both end in the warning below.
    const auto create = reinterpret_cast<void (*)(Ref<T>&, Args...)>(plugin.resolve(entryPoint));
    if (!create) {
        problems().warn("runtime.createFromPlugin()", plugin.errorString());
        return make<T>();
    }
    Ref<T> object;
    create(object, args...);
    return object;
}

Global<Ref<Media>> currentMedia;

Ref<WebView> createEngineView() {
    // The engine crashes without a context to share (see `Application::prepareQt`).
    if (!QOpenGLContext::globalShareContext() || !QOpenGLContext::globalShareContext()->isValid())
        return make<WebView>();
    return createFromPlugin<WebView>("web_plugin", "lumetrasCreateWebView", &mainWindow().overlayParent());
}

using WebViewFactory = std::function<Ref<WebView>()>;
Global<WebViewFactory> currentFactory{[] { return WebViewFactory(&createEngineView); }};

} // namespace

Media& media() {
    if (!currentMedia)
        currentMedia = createFromPlugin<Media>("media_plugin", "lumetrasCreateMedia");
    return *currentMedia.get();
}

void setMedia(Ref<Media> replacement) {
    currentMedia = std::move(replacement);
}

Ref<WebView> createWebView() {
    return webViewFactory()();
}

// Hands out the stored factory by reference, so assigning to it changes what `createWebView` calls
// from then on.
WebViewFactory& webViewFactory() {
    return currentFactory;
}

} // namespace lm::runtime
