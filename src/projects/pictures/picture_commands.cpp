/*
 * Takes screenshots, makes JPEG thumbnails and sends finished pictures to a local file or an
 * upload. Thumbnails come from thumbnailOf, which throws on an empty image; its callers catch that
 * and turn it into a null result or a call of the error handler. The screenshot commands settle
 * their outcome first, then destroy themselves and report last. savePicture takes a finished
 * picture and picks between CMDSaveLocalImage and the upload.
 */
#include "projects/pictures/picture_commands.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/prompts.h"
#include "foundation/globals/globals.h"
#include "foundation/util/bitmap_util.h"
#include "foundation/util/format_util.h"
#include "foundation/util/log.h"
#include "foundation/util/string_util.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/module_info.h"
#include "platform/codec/images.h"
#include "platform/display/native_stage.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/message.h"
#include "shell/modules/application_module.h"
#include "shell/stage/screenshot.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"

#include <QPainter>

namespace lm {
namespace {

constexpr int JpegQuality = 100;

/// Cuts before it scales, so that no rounding can leave a strip uncovered.
QByteArray thumbnailOf(const QImage& source) {
    if (source.isNull())
        throw Error("There is no picture");
    const QSize size(Size::THUMB_WIDTH, Size::THUMB_HEIGHT);
    // Finds the largest part of the source with the thumbnail's shape: from 1000 by 1000 it takes
    // 1000 by 500, starting at (0, 250). A source one pixel wide would give a height of 0, hence
    // the minimum.
    const QSize cut = size.scaled(source.size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    const QPoint corner((source.width() - cut.width()) / 2, (source.height() - cut.height()) / 2);

    QImage canvas(size, QImage::Format_RGB32);
    // JPEG has no transparency, so the clear parts of the source come out white.
    canvas.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the canvas is finished before
    // it is encoded.
    QPainter(&canvas).drawImage(
        0, 0, BitmapUtil::resizeImage(source.copy({corner, cut}), size.width(), size.height(), false));
    return codec::encodeJpeg(canvas, JpegQuality);
}

void upload(const ImageInfo& image) {
    // Only a failure is reported; a successful upload passes without a handler.
    const ErrorHandler failed = [](const QString& message) { Modal::alert(message); };
    if (Config::USES_NEW_API())
        make<CMDSaveImage>(image, nullptr, failed)->execute();
    else
        make<WSCMDSaveImage>(image, nullptr, failed)->execute();
}

} // namespace

QByteArray CMDCreateThumbFromImage::execute() const {
    try {
        return thumbnailOf(_bitmap);
    } catch (const Error& error) {
        // The failure goes to the log alone, so a caller learns of it only from the null result.
        Log::error("CMDCreateThumbFromImage.onPrintScreen($screenshot)", error.message());
        return {};
    }
}

CMDCreateThumbFromProject::CMDCreateThumbFromProject(Callback<QByteArray> success, Callback<QString> error)
    : _success(std::move(success)), _error(std::move(error)) {}

void CMDCreateThumbFromProject::execute() {
    holdSelf();
    const auto* module = ApplicationModule::instance();
    // Without a running module the 3D view is taken. If a module sets both flags, 3D wins.
    const auto take = !module || module->saveOnly3DThumb() ? Screenshot::takePictureFrom3D
                      : module->saveOnly2DThumb()          ? Screenshot::takePictureFrom2D
                                                           : Screenshot::takePicture;
    take({}, {this, [this](const Screenshot::Picture& picture) { onPrintScreen(picture.bitmap); }},
         Screenshot::BITMAPDATA, false);
}

void CMDCreateThumbFromProject::onPrintScreen(const QImage& screenshot) {
    Callback<> outcome;
    try {
        // The thumbnail is made inside the try block, but the callback is only bound here and runs
        // after it. An error thrown by the caller's handler is therefore not mistaken for a failed
        // thumbnail, and the local `outcome` outlives destroy.
        outcome = _success.with(thumbnailOf(screenshot));
    } catch (const Error& error) {
        Log::error("CMDCreateThumbFromProject.onPrintScreen($screenshot)", error.message());
        outcome = _error.with(Message::COULD_NOT_CREATE_THUMB());
    }
    destroy();
    outcome();
}

CMDMakeScreenshot::CMDMakeScreenshot(const QRectF& area, bool isPng, Callback<QByteArray, QByteArray> success,
                                     Callback<> error)
    : isPng(isPng), _area(area), _success(std::move(success)), _error(std::move(error)) {}

void CMDMakeScreenshot::execute() {
    holdSelf();
    Screenshot::takePicture(_area,
                            {this, [this](const Screenshot::Picture& picture) { onScreenShot(picture.bitmap); }});
}

void CMDMakeScreenshot::onScreenShot(QImage bitmap) {
    // Failure is the default, replaced only once the picture has been encoded.
    Callback<> outcome = _error;
    try {
        // Adds the layer of the native stage on top of the captured frame, at the display's scale
        // factor so that the pixels match. A null image cannot be painted on.
        if (!bitmap.isNull())
            QPainter(&bitmap).drawImage(0, 0, nativeStage().toImage(nativeStage().contentsScaleFactor(), _area));
        const QByteArray picture = isPng ? codec::encodePng(bitmap) : codec::encodeJpeg(bitmap, JpegQuality);
        // The thumbnail is made from the merged picture. If it fails, the command still succeeds
        // and hands over a null thumbnail.
        outcome = _success.with(picture, CMDCreateThumbFromImage(bitmap).execute());
    } catch (const Error& error) {
        Log::error("CMDMakeScreenshot.onScreenShot($bm)", error.message());
    }
    destroy();
    outcome();
}

CMDSaveLocalImage::CMDSaveLocalImage(Ref<ImageInfo> image, Callback<> success, Callback<> error)
    : _image(std::move(image)), _success(std::move(success)), _error(std::move(error)) {}

void CMDSaveLocalImage::execute() {
    holdSelf();
    BusyIndicator::show();
    const auto& module = moduleCatalog().running;
    QString name =
        (module ? StringUtil::capitalize(module->name) + ' ' : QString()) + DateUtil::toShortDateString(Clock::date());
    const auto fail = [this] {
        Modal::alert(Message::FILE_SAVE_ERROR());
        finish(_error);
    };
    // Slashes and colons from the date or the module's name are replaced, as file systems may
    // refuse them. The last callback handles a cancelled dialog: it cleans up and reports neither
    // success nor error.
    FileHandler::save(Message::TITLE_SAVE_IMAGE(), name.replace('/', '-').replace(':', '.') + ".jpg", "jpg",
                      _image->imageData, {this, [this] { finish(_success); }}, {this, fail},
                      {this, [this] { finish({}); }});
}

// Every answer of the file dialog ends here, so the indicator raised in execute is taken down
// again.
void CMDSaveLocalImage::finish(const Callback<>& handler) {
    BusyIndicator::hide();
    destroy();
    handler();
}

void savePicture(const Ref<ImageInfo>& image) {
    // Holds its own reference to the image, because the prompts answer after savePicture has
    // returned.
    const auto uploadAs = [image](const QString& name, const QString& description) {
        image->setName(name);
        image->setDescription(description);
        upload(*image);
    };
    // The connection is checked again here, as it may have gone while the prompt was open.
    const auto saveTo = [image, uploadAs](const QString& destination) {
        if (destination == PromptAskWhereToSave::LOCAL)
            make<CMDSaveLocalImage>(image)->execute();
        else if (NetworkMonitor::checkOrInformAboutConnection())
            PromptFileName::show({Owner::none(), uploadAs});
    };
    if (NetworkMonitor::available())
        PromptAskWhereToSave::show({Owner::none(), saveTo});
    else
        saveTo(PromptAskWhereToSave::LOCAL);
}

} // namespace lm
