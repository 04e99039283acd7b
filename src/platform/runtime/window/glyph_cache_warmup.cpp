#include "platform/runtime/window/glyph_cache_warmup.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

namespace lm::runtime {

void growGlyphCacheOnce(GLuint framebuffer) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return;
    {
        QOpenGLFramebufferObject target(64, 64);
        target.bind();
        QOpenGLPaintDevice device(target.size());
        QFont font = QGuiApplication::font();
        font.setPixelSize(13);
        // The first text makes the texture a row high; the second needs more rows, so the texture grows.
        for (const QString& text :
             {QStringLiteral("a"), QStringLiteral("bcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")}) {
            QPainter painter(&device);
            painter.setFont(font);
            painter.drawText(QPointF(0, 16), text);
        }
    }
    context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

} // namespace lm::runtime
