#pragma once

#include <QImage>
#include <QString>

class QCursor;

/// Mouse cursors go by name; `Window::setCursor` chooses one.
namespace lm::runtime::cursors {

/// Whatever suits the object under the pointer.
inline const QString AUTO = QStringLiteral("auto");
inline const QString ARROW = QStringLiteral("arrow");
/// The pointing finger.
inline const QString BUTTON = QStringLiteral("button");
/// The open hand.
inline const QString HAND = QStringLiteral("hand");
inline const QString IBEAM = QStringLiteral("ibeam");

/// The hot spot is in logical pixels; give the image a device pixel ratio for a high-density picture.
void add(const QString& name, const QImage& picture, QPoint hotSpot);
bool exists(const QString& name);
/// The arrow for a name that is not known.
QCursor named(const QString& name);

} // namespace lm::runtime::cursors
