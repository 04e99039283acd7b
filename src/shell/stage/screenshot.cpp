/*
 * Takes pictures of the 2D layer, the 3D layer or both. The three public functions differ only in
 * the `GpuStageHandler` request they hand to `take`, which fixes the area in device pixels, asks
 * for a frame and leaves. When the frame arrives, `crop` cuts out the area, encodes it if a file
 * was asked for, and the result goes to the callback.
 */
#include "shell/stage/screenshot.h"

#include "platform/codec/images.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/files.h"
#include "platform/runtime/mapped_image.h"
#include "platform/runtime/media.h"
#include "shell/modules/application_module.h"
#include "shell/stage/gpu_stage_handler.h"

namespace lm {
namespace {

using Request = void (GpuStageHandler::*)(GpuStageHandler::Picture);

QRectF defaultArea(const GpuStageHandler& handler) {
    if (const ApplicationModule* module = ApplicationModule::instance())
        return module->defaultPrintScreenBounds();
    return {0, 0, handler.deep3DView()->width(), handler.deep3DView()->height()};
}

Screenshot::Picture crop(const QImage& frame, const QRectF& bounds, Screenshot::FileType type) {
    const QRect pixels(roundToInt(bounds.x()), roundToInt(bounds.y()), toInt(bounds.width()), toInt(bounds.height()));
    // An empty area yields no bitmap and no bytes, even when a file was asked for, so the encoders
    // never see an empty image.
    if (pixels.isEmpty())
        return {.bounds = bounds};
    // The whole frame is shared; a part goes back to the system with the picture, as the frame does.
    Screenshot::Picture picture{.bitmap = pixels == frame.rect() ? frame : runtime::MappedImage::copy(frame, pixels),
                                .bounds = bounds};
    if (type != Screenshot::BITMAPDATA)
        picture.bytes =
            type == Screenshot::JPEG ? codec::encodeJpeg(picture.bitmap, 100) : codec::encodePng(picture.bitmap);
    return picture;
}

void take(Request request, const Screenshot::Area& area, const Callback<Screenshot::Picture>& callback,
          Screenshot::FileType type, bool sound) {
    // Checked before the sound, so a call that fails makes no noise.
    if (!GpuStageHandler::IS_READY())
        throw Error("Screenshot: there is no stage yet.");
    if (sound)
        runtime::media().playSound(runtime::readFile(":/sounds/shutter.wav"));
    GpuStageHandler& handler = *GpuStageHandler::getInstance();
    const double density = display::nativeStage().contentsScaleFactor();
    // At a density of 2 an area of 300 by 200 at (10, 20) becomes 600 by 400 at (20, 40). It is
    // worked out now and copied into the lambda, because `area` is a reference that may be gone
    // when the frame comes.
    const QRectF bounds = QTransform::fromScale(density, density).mapRect(area ? *area : defaultArea(handler));
    (handler.*request)({callback.owner(), [=](const QImage& frame) { callback(crop(frame, bounds, type)); }});
}

} // namespace

void Screenshot::takePicture(const Area& area, Callback<Picture> callback, FileType type, bool sound) {
    take(&GpuStageHandler::getBitmapDataFor2D3D, area, callback, type, sound);
}

void Screenshot::takePictureFrom3D(const Area& area, Callback<Picture> callback, FileType type, bool sound) {
    take(&GpuStageHandler::getBitmapDataFor3D, area, callback, type, sound);
}

void Screenshot::takePictureFrom2D(const Area& area, Callback<Picture> callback, FileType type, bool sound) {
    take(&GpuStageHandler::getBitmapDataFor2D, area, callback, type, sound);
}

} // namespace lm
