#pragma once

#include "platform/core/callback.h"

#include <QImage>

namespace lm {

/// Pictures of the screen. Each is taken during the next frame, and is called back with then.
///
///     Screenshot::takePictureFrom3D({}, {this, [this](const Screenshot::Picture& picture) { … }}, Screenshot::JPEG);
struct Screenshot {
    Screenshot() = delete;

    enum FileType { BITMAPDATA, JPEG, PNG };

    struct Picture {
        /// In device pixels, and transparent outside the stage. Null for an area without width or height.
        QImage bitmap;
        /// The encoded file, when one was asked for.
        QByteArray bytes;
        /// The area, in device pixels.
        QRectF bounds;
    };

    /// In stage pixels. Without one it is the running module's `defaultPrintScreenBounds`, or the 3D view's size.
    using Area = std::optional<QRectF>;

    static void takePicture(const Area& area, Callback<Picture> callback, FileType type = BITMAPDATA,
                            bool sound = true);
    static void takePictureFrom3D(const Area& area, Callback<Picture> callback, FileType type = BITMAPDATA,
                                  bool sound = true);
    static void takePictureFrom2D(const Area& area, Callback<Picture> callback, FileType type = BITMAPDATA,
                                  bool sound = true);
};

} // namespace lm
