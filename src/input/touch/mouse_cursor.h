#pragma once

#include <QString>

namespace lm {

/// The program's own cursors. Choose one with `Window::setCursor` or `DisplayObject::setHoverCursor`.
struct MouseCursor {
    MouseCursor() = delete;

    static inline const QString FINGER_ARROWS = QStringLiteral("finger-arrows");
    static inline const QString FINGER_ARROWS_DRAGGING = QStringLiteral("finger-arrows-dragging");

    /// Registers them.
    static void init();
};

} // namespace lm
