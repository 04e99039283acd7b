/*
 * Helpers that work on display objects from outside: dragging, a position label, cloning, stage
 * coordinates, stacking order and pictures. Dragging rests on a shared list of weak references,
 * which keeps a sprite from getting its listeners twice. The picture functions form a chain:
 * `getBitmapData` renders, `getJPEG` and `getPNG` encode its result, and the two save functions
 * pass those bytes to `offer`, which asks for a path and writes the file.
 */
#include "nembrel/util/display_object_util.h"

#include "platform/codec/images.h"
#include "platform/core/class_registry.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/display/drag.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/text/text_field.h"
#include "platform/display/vector_sprite.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/files.h"

#include <QPainter>

namespace lm::nembrel {
namespace {

using display::DisplayObject;
using display::MouseEvent;
using display::VectorSprite;

/// The draggable sprites, held weakly: registering keeps none alive.
Global<std::vector<Weak<VectorSprite>>> draggables;

bool isRegistered(const VectorSprite* sprite) {
    // Expired entries go first, so the list does not grow with dead sprites and a null `sprite`
    // matches nothing.
    std::erase_if(*draggables, [](const auto& entry) { return !entry; });
    return std::ranges::any_of(*draggables, [&](const auto& entry) { return entry.get() == sprite; });
}

/// Empty for an empty picture.
QByteArray encode(const QImage& image, const char* format, int quality) {
    if (image.isNull())
        return {};
    return format == std::string_view("PNG") ? codec::encodePng(image) : codec::encodeJpeg(image, quality);
}

void offer(const QByteArray& bytes, const QString& fileName, const QString& pattern, Callback<> success,
           Callback<QString> error) {
    // The bytes were encoded before the dialog opens, so the file shows the object as it was at
    // the call, whatever changes while the user chooses.
    runtime::desktop().chooseFile(
        {.kind = runtime::FileDialog::Kind::Save, .title = {}, .path = fileName, .filters = {{pattern, pattern}}},
        Callback<QString>(Owner::none(),
                          [bytes, success, error](const QString& path) {
                              // Once a path is chosen, a failed write calls `error` and returns.
                              // `success` runs outside the try block, so an exception from it is
                              // not reported as a failed write.
                              try {
                                  runtime::writeFile(path, bytes);
                              } catch (const std::exception& failure) {
                                  error(QString::fromUtf8(failure.what()));
                                  return;
                              }
                              success();
                          }),
        {});
}

} // namespace

void DisplayObjectUtil::makeDragAble(VectorSprite* sprite, bool useHandCursor, bool swapDepths, bool stopOnMouseOut) {
    if (!sprite)
        throw Error("nembrel.util.DisplayObjectUtil.makeDraglAble() :: The given sprite is null");
    // Comes before the registration check, so a repeated call can still change the cursor. Its
    // other options have no effect then.
    if (useHandCursor)
        sprite->setUseHandCursor(true);
    else
        sprite->setUseHandCursor(false);
    if (isRegistered(sprite))
        return;
    draggables->push_back(sprite);
    // The parent is read once, here, so the sprite should be in its container before this call.
    // Without a parent, only the sprite's own events end a drag.
    const Weak<display::Container> parent = sprite->parent();
    // The sprite holds the listeners that capture this, so a strong reference would keep it alive
    // through itself.
    const Weak<VectorSprite> self = sprite;
    const auto stop = [self, parent] {
        // This also runs on a release or roll-out without a drag of this sprite, and must not end
        // the drag of another one.
        if (display::draggedObject() == self.get())
            display::stopDrag();
        if (auto* container = parent.get(); container && self)
            container->off(MouseEvent::MOUSE_UP, Owner(self.get()));
    };
    sprite->on(MouseEvent::MOUSE_DOWN, sprite, [self, parent, swapDepths, stop] {
        VectorSprite* dragged = self.get();
        if (!dragged)
            return;
        if (swapDepths && dragged->parent())
            swapToTop(*dragged);
        display::startDrag(*dragged);
        // The container listens too, because the pointer may have left the sprite by the time the
        // button is released.
        if (auto* container = parent.get())
            container->on(MouseEvent::MOUSE_UP, dragged, stop);
    });
    sprite->on(MouseEvent::MOUSE_UP, sprite, stop);
    if (stopOnMouseOut)
        sprite->on(MouseEvent::ROLL_OUT, sprite, stop);
}

int DisplayObjectUtil::draggableCount() {
    // Called only to drop the expired entries before counting; the answer does not matter.
    isRegistered(nullptr);
    return int(draggables->size());
}

Ref<VectorSprite> DisplayObjectUtil::debugPosition(const Ref<DisplayObject>& target) {
    auto sprite = as<VectorSprite>(target);
    if (!sprite) {
        sprite = make<VectorSprite>();
        // The parent must be read before the target moves into the wrapper, which changes it. The
        // wrapper takes over the target's position and the target goes to 0, 0: a target at 40, 30
        // stays there on screen, and from then on the wrapper is what moves.
        display::Container* parent = target->parent();
        sprite->setPosition(target->position());
        target->setPosition(0, 0);
        if (parent)
            parent->addChild(sprite);
        sprite->addChild(target);
    }
    display::TextFormat format{.font = "Arial", .size = 12, .color = 0xFFFFFF, .bold = true};
    auto label = make<display::TextField>(QString(), format);
    auto plate = make<VectorSprite>();
    plate->addChild(label);
    sprite->addChild(plate);
    // Weak, since the listener belongs to the sprite it watches.
    const Weak<VectorSprite> watched = sprite;
    sprite->on(DisplayObject::ENTER_FRAME, plate, [watched, label, plate = Weak<VectorSprite>(plate)] {
        VectorSprite* owner = watched.get();
        VectorSprite* back = plate.get();
        if (!owner || !back)
            return;
        const QRectF bounds = owner->bounds();
        // Set before the plate is drawn, because the plate takes its size from the label.
        label->setText(numberText(bounds.left()) + "/" + numberText(bounds.top()));
        back->clearGraphics();
        QPainterPath path;
        path.addRect(QRectF(0, 0, label->width(), label->height()));
        back->drawPath(path, QColor::fromRgbF(0, 0, 0, 0.8), Qt::NoPen);
    });
    // Comes after any wrapping, so that the sprite's parent is already the final one.
    makeDragAble(sprite.get());
    return sprite;
}

// Makes a new object of the same registered class without arguments, then copies property values.
// State that no readable and writable property exposes stays as the new object was made.
Ref<DisplayObject> DisplayObjectUtil::cloneDisplayObject(const DisplayObject& object) {
    const QString name = ClassDomain::program()->nameOf(object);
    auto clone = as<DisplayObject>(ClassDomain::program()->create(name));
    if (!clone)
        throw Error("DisplayObjectUtil::cloneDisplayObject(): " + object.className() +
                    " cannot be made without arguments");
    // Properties lacking a getter or a setter are skipped, as they cannot be carried over.
    for (const NamedProperty& property : object.properties())
        if (property.get && property.set)
            property.set(*clone, property.get(object));
    return clone;
}

// Adds up plain positions from the object to just below the stage; scaling and rotation of the
// ancestors do not count. An object at 5 in a container at 20 gives 25, even if the container is
// scaled by 2. Off the stage, the sum ends at the topmost ancestor.
double DisplayObjectUtil::getStageX(const DisplayObject& object) {
    double x = 0;
    for (const DisplayObject* at = &object; at && !dynamic_cast<const display::Stage*>(at); at = at->parent())
        x += at->x();
    return x;
}

double DisplayObjectUtil::getStageY(const DisplayObject& object) {
    double y = 0;
    for (const DisplayObject* at = &object; at && !dynamic_cast<const display::Stage*>(at); at = at->parent())
        y += at->y();
    return y;
}

void DisplayObjectUtil::swapToTop(DisplayObject& object) {
    if (display::Container* parent = object.parent())
        swapTo(object, parent->numChildren() - 1);
}

// Moves the object one neighbour at a time, so that the others keep their order: moving A to 3 in
// A B C D gives B C D A, where a single swap would give D B C A. `index` must lie between 0 and
// the number of children less one. Without a parent nothing happens.
void DisplayObjectUtil::swapTo(DisplayObject& object, int index) {
    display::Container* parent = object.parent();
    if (!parent)
        return;
    const Ref<DisplayObject> self = ref(&object);
    int at = parent->childIndex(&object);
    while (at > index) {
        parent->swapChildren(self, parent->childAt(at - 1));
        --at;
    }
    while (at < index) {
        parent->swapChildren(self, parent->childAt(at + 1));
        ++at;
    }
}

QImage DisplayObjectUtil::getBitmapData(const DisplayObject& source, const std::optional<QRectF>& section, double scale,
                                        std::int64_t backgroundColor) {
    const QRectF region = section ? *section : source.localBounds();
    const QSizeF shown = section ? section->size() : QSizeF(source.width(), source.height());
    // Rounded up so that a partial pixel is not cut off: 25.3 at scale 2 gives 51. The minimum of
    // 1 gives even an empty object a picture that can be painted on.
    const QSize size(std::max(1, int(std::ceil(shown.width() * scale))),
                     std::max(1, int(std::ceil(shown.height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A negative colour means a transparent background. Any other is made opaque, so 0x336699
    // fills as 0xFF336699.
    image.fill(backgroundColor < 0 ? QColor(Qt::transparent) : QColor::fromRgb(QRgb(backgroundColor) | 0xFF000000));
    QPainter painter(&image);
    painter.drawImage(QPointF(0, 0), source.toImage(scale, region));
    return image;
}

QByteArray DisplayObjectUtil::getJPEG(const DisplayObject& target, int quality, const std::optional<QRectF>& section,
                                      double scale, std::int64_t backgroundColor) {
    // JPEG has no alpha, so the picture is made opaque first; fully transparent pixels turn black.
    // Quality is kept within 1 to 100, so 0 counts as 1.
    return encode(getBitmapData(target, section, scale, backgroundColor).convertToFormat(QImage::Format_RGB32), "JPG",
                  std::clamp(quality, 1, 100));
}

QByteArray DisplayObjectUtil::getPNG(const DisplayObject& target, const std::optional<QRectF>& section, double scale,
                                     std::int64_t backgroundColor) {
    // The −1 is a filler, as `encode` ignores the quality for PNG.
    return encode(getBitmapData(target, section, scale, backgroundColor), "PNG", -1);
}

void DisplayObjectUtil::saveAsJPEG(const DisplayObject& target, const QString& fileName, Callback<> success,
                                   Callback<QString> error, int quality, const std::optional<QRectF>& section,
                                   double scale, std::int64_t backgroundColor) {
    offer(getJPEG(target, quality, section, scale, backgroundColor), fileName, "*.jpg", std::move(success),
          std::move(error));
}

void DisplayObjectUtil::saveAsPNG(const DisplayObject& target, const QString& fileName, Callback<> success,
                                  Callback<QString> error, const std::optional<QRectF>& section, double scale,
                                  std::int64_t backgroundColor) {
    offer(getPNG(target, section, scale, backgroundColor), fileName, "*.png", std::move(success), std::move(error));
}

} // namespace lm::nembrel
