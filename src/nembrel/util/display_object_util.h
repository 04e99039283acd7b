#pragma once

#include "platform/core/callback.h"

#include <QImage>
#include <QRectF>

#include <optional>

namespace lm::display {
class DisplayObject;
class VectorSprite;
} // namespace lm::display

namespace lm::nembrel {

/// Dragging, layout aids, cloning, stacking and pictures of display objects. All static.
struct DisplayObjectUtil {
    DisplayObjectUtil() = delete;

    /// The sprite follows the pointer while the button is held on it. A second call for the same sprite changes only
    /// the hand cursor. Throws for a null sprite.
    static void makeDragAble(display::VectorSprite* sprite, bool useHandCursor = false, bool swapDepths = true,
                             bool stopOnMouseOut = false);
    /// A label that shows the object's left and top on every frame, and dragging to move it. An object that is not a
    /// sprite is first wrapped in one at its place. Answers the sprite.
    static Ref<display::VectorSprite> debugPosition(const Ref<display::DisplayObject>& target);
    /// A new object of the same class with every property that can be read and written copied.
    static Ref<display::DisplayObject> cloneDisplayObject(const display::DisplayObject& object);
    /// The positions summed up to the stage; scale and rotation are not taken into account.
    static double getStageX(const display::DisplayObject& object);
    static double getStageY(const display::DisplayObject& object);
    static void swapToTop(display::DisplayObject& object);
    /// Moves the object to that index step by step, so that those passed over keep their order.
    static void swapTo(display::DisplayObject& object, int index);

    /// A negative background gives a transparent picture.
    static QImage getBitmapData(const display::DisplayObject& source, const std::optional<QRectF>& section = {},
                                double scale = 1, std::int64_t backgroundColor = -1);
    static QByteArray getJPEG(const display::DisplayObject& target, int quality = 100,
                              const std::optional<QRectF>& section = {}, double scale = 1,
                              std::int64_t backgroundColor = 0xFFFFFF);
    static QByteArray getPNG(const display::DisplayObject& target, const std::optional<QRectF>& section = {},
                             double scale = 1, std::int64_t backgroundColor = -1);
    /// Offer the picture through the save dialog; `error` gets the reason when writing fails, a cancel calls neither.
    static void saveAsJPEG(const display::DisplayObject& target, const QString& fileName = "image.jpg",
                           Callback<> success = {}, Callback<QString> error = {}, int quality = 100,
                           const std::optional<QRectF>& section = {}, double scale = 1,
                           std::int64_t backgroundColor = 0xFFFFFF);
    static void saveAsPNG(const display::DisplayObject& target, const QString& fileName = "image.png",
                          Callback<> success = {}, Callback<QString> error = {},
                          const std::optional<QRectF>& section = {}, double scale = 1,
                          std::int64_t backgroundColor = -1);

    /// How many sprites are registered as draggable; for tests.
    static int draggableCount();
};

} // namespace lm::nembrel
