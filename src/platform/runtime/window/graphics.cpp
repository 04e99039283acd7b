/*
 * Finds out once what OpenGL the machine offers and keeps the answer for later calls, and gives
 * the format that contexts are made with.
 */
#include "platform/runtime/window/graphics.h"

#include "platform/core/global.h"
#include "platform/runtime/window/offscreen_context.h"

#include <QOpenGLFunctions>
#include <QRegularExpression>

namespace lm::runtime {
namespace {

// The strings can be asked for only while a context is current; without one the answer is none.
std::optional<GraphicsInfo> probe() {
    OffscreenContext context;
    if (!context.makeCurrent())
        return {};
    const auto ask = [](GLenum name) {
        return QString::fromUtf8(QOpenGLContext::currentContext()->functions()->glGetString(name));
    };
    const QString driver = QString("%1 %2, OpenGL %3").arg(ask(GL_VENDOR), ask(GL_RENDERER), ask(GL_VERSION));
    static const QRegularExpression software("llvmpipe|softpipe|software|swiftshader|basic render",
                                             QRegularExpression::CaseInsensitiveOption);
    return GraphicsInfo{driver, driver.contains(software)};
}

// `isDone` tells "not asked yet" from "asked, and there is none", so a failed probe is not
// repeated.
struct Probe {
    bool isDone = false;
    std::optional<GraphicsInfo> result;
};

Global<Probe> graphics;

} // namespace

const std::optional<GraphicsInfo>& graphicsInfo() {
    if (!graphics->isDone)
        graphics = Probe{true, probe()};
    return graphics->result;
}

void simulateMissingGraphics() {
    // Stored as a finished probe without a result, so `graphicsInfo` answers none and does not
    // probe.
    graphics = Probe{true, {}};
}

QSurfaceFormat contextFormat() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    return format;
}

} // namespace lm::runtime
