/*
 * Keeps one table from names to cursors, which starts with the standard names, grows through `add`
 * and answers the lookups.
 */
#include "platform/runtime/window/cursors.h"

#include "platform/core/global.h"

#include <QCursor>
#include <QPixmap>

namespace lm::runtime::cursors {
namespace {

Global<QHash<QString, QCursor>> known{[] {
    return QHash<QString, QCursor>{{AUTO, Qt::ArrowCursor},
                                   {ARROW, Qt::ArrowCursor},
                                   {BUTTON, Qt::PointingHandCursor},
                                   {HAND, Qt::OpenHandCursor},
                                   {IBEAM, Qt::IBeamCursor}};
}};

} // namespace

void add(const QString& name, const QImage& picture, QPoint hotSpot) {
    // `insert` replaces the cursor of a name that is already there, so a standard name can be
    // given another picture.
    known->insert(name, QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y()));
}

bool exists(const QString& name) {
    return known->contains(name);
}

QCursor named(const QString& name) {
    return known->value(name, Qt::ArrowCursor);
}

} // namespace lm::runtime::cursors
