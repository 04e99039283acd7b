/*
 * Lets the user cut a square picture out of an image file or a running camera. Both sources end in
 * showSource, which fills the picture area and lays the selection tool of PrintScreenHandler over
 * it. `_source` holds the pixels that are finally cut, while the picture on view may be a scaled
 * copy. The selection tool lives on the native stage, outside this dialog, so the dialog has to
 * hide, show, move and close it along with itself.
 */
#include "projects/pictures/image_capturer.h"

#include "controls/buttons/small_buttons.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/dialog_parts.h"
#include "dialogs/modals/prompts.h"
#include "foundation/globals/globals.h"
#include "foundation/layout/box_layout.h"
#include "foundation/util/bitmap_util.h"
#include "platform/codec/images.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/runtime/media.h"
#include "projects/pictures/print_screen_handler.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "theme/textures.h"

#include <QPainter>

namespace lm {
namespace {

/// In design pixels.
constexpr double Margin = 20;
constexpr Millis CameraStartDelay = 1s;

} // namespace

/// Shows an image as it is handed in, so a camera's frames are not copied.
class ImageCapturer::Picture final : public display::DisplayObject {
public:
    void setImage(const QImage& image) {
        _image = image;
        requestRedraw();
    }
    void setArea(const QRectF& area) { changeLook(_area, area); }
    QRectF localBounds() const override { return _area; }

private:
    void paint(QPainter& painter) const override {
        // The image is stretched to the area whatever its own size, because camera frames are not
        // resized beforehand.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(_area, _image);
    }

    QImage _image;
    QRectF _area;
};

void ImageCapturer::show(Callback<Result> callback, bool startWithImageFile, const QString& cameraName) {
    const auto dialog = make<ImageCapturer>(std::move(callback), cameraName);
    // The qualified name is needed because the static show of this class hides the one it
    // inherits.
    dialog->Modal::show(true);
    if (startWithImageFile)
        dialog->chooseImageFile();
    else
        dialog->after(CameraStartDelay, &ImageCapturer::chooseCamera);
}

ImageCapturer::ImageCapturer(Callback<Result> callback, QString cameraName)
    : _callback(std::move(callback)), _cameraName(std::move(cameraName)) {}

void ImageCapturer::build() {
    const double u = uiScale();
    setFixedWidth(1200 * u);
    setFixedHeight(1060 * u);
    _picture = content->addChild(make<Picture>());
    layoutConfirmCancelButtons(Word::CANCEL(), Word::OK());
    _btnConfirm->setWidth(250 * u);
    _btnClose->setWidth(250 * u);

    const auto& row = layoutCancelConfirmButtons;
    const auto addSource = [&](int index, const QString& label, const QString& icon, Callback<> action) {
        auto button =
            dialog::addButton(*content, dialog::Tone::Yellow, label, std::move(action), dialog::Width::FitsLabel);
        button->editIcons().normal = make<display::Image>(Textures::named(icon));
        button->icons().normal->setSize(40 * u, 40 * u);
        button->setGap(12 * u);
        button->validate();
        row->addItemAt(button, index);
        return button;
    };
    addSource(0, Word::SELECT() + "...", "image", {this, &ImageCapturer::chooseImageFile});
    _btnCamera = addSource(1, Word::WEBCAM(), "webcam", {this, &ImageCapturer::chooseCamera});
    // Needs `_btnCamera`, so it can run only after the button has been made.
    updateCameraButton();
    // Stands behind the two source buttons and takes the spare width, which keeps the cancel and
    // confirm buttons at the right.
    row->addItemAt(make<Spacer>("100%"), 2);
    row->setX(Margin * u);
    row->setWidth(fixedWidth() - 2 * Margin * u);
    row->setHorizontalAlign(Align::RIGHT);
    row->layout();
}

void ImageCapturer::chooseImageFile() {
    setIsWaiting(true);
    // A cancelled choice leaves the dialog open only if an image file has been shown before;
    // otherwise the dialog closes too.
    const auto cancel = [this] {
        setIsWaiting(false);
        if (!_hasShownImageFile)
            close();
    };
    FileHandler::browseAndLoadFile(Word::SELECT_IMAGE(), {{Word::IMAGES(), "*.jpg;*.gif;*.png"}},
                                   {this, &ImageCapturer::showImageFile}, {this, &ImageCapturer::fail}, {this, cancel});
}

void ImageCapturer::showImageFile(const Ref<GenericFile>& file) {
    const QImage image = codec::decodeImage(file->data());
    if (image.isNull())
        return fail(Message::READ_FILE_ERROR());
    // Must come before `_source` is set, or the next camera frame would overwrite the image. It
    // also lets updateCameraButton enable the button again.
    disposeAndClear(_camera);
    _source = image;
    _imageName = QFileInfo(file->fileName()).completeBaseName();
    _hasShownImageFile = true;

    const double margin = Margin * uiScale();
    const QSizeF room(fixedWidth() - 2 * margin, _btnClose->y() - 50 * uiScale());
    const QSizeF size = QSizeF(image.size()).scaled(room, Qt::KeepAspectRatio);
    // The copy is made in device pixels: a place of 1160 by 580 at a scale factor of 2 gets 2320
    // by 1160 pixels. A very thin image could round to 0 on one side, hence the minimum of 1.
    const QSize pixels = (size * stelkStage().contentsScaleFactor()).toSize().expandedTo({1, 1});
    // Only upright images are centred; the others start at the left margin.
    const double x = image.height() > image.width() ? std::floor((fixedWidth() - size.width()) / 2) : margin;
    showSource(BitmapUtil::resizeImage(image, pixels.width(), pixels.height(), false), {{x, margin}, size});
    setIsWaiting(false);
}

void ImageCapturer::chooseCamera() {
    const QStringList cameras = runtime::media().cameraNames();
    // A name given by the caller or chosen earlier skips the question. With an empty list there is
    // nothing to ask, and startCamera reports the failure if no camera opens.
    if (!_cameraName.isEmpty() || cameras.isEmpty())
        return startCamera();
    const auto start = [this](int index) {
        _cameraName = QString::number(index);
        startCamera();
    };
    MultipleChoice::show({this, start}, Word::SELECT_WEBCAMERA().toUpper(), cameras);
}

void ImageCapturer::startCamera() {
    const runtime::CameraMode mode;
    setIsWaiting(true);
    disposeAndClear(_camera);
    _camera = runtime::media().openCamera(_cameraName.isEmpty() ? -1 : _cameraName.toInt(), mode);
    if (!_camera)
        return fail(Message::COULD_NOT_CONNECT_CAMERA());

    _camera->on(runtime::Camera::FAILED, this, [this] { fail(Message::COULD_NOT_CONNECT_CAMERA()); });
    // The busy indicator stays until the first frame arrives, since opening the camera does not
    // yet give a picture.
    _camera->once(runtime::Camera::FRAME, this, [this] { setIsWaiting(false); });
    _camera->on(runtime::Camera::FRAME, this, [this](const QImage& frame) {
        // An empty frame leaves the last picture in place. Each other frame becomes `_source`, so
        // confirming cuts what was seen last.
        if (!frame.isNull())
            _picture->setImage(_source = frame);
    });
    _imageName = {};
    _source = QImage(mode.size, QImage::Format_RGB32);
    _source.fill(0xFFCCCCCC);
    const double margin = Margin * uiScale(), width = fixedWidth() - 2 * margin;
    showSource(_source, {margin, margin, width, width * 0.75});
}

void ImageCapturer::showSource(const QImage& shown, const QRectF& place) {
    _picture->setImage(shown);
    _picture->setArea(place);
    // A tool that is already open comes back unchanged, with its old area. That is why the bounds
    // and the selection are set again below when the source changes. The ratio of 1 keeps the
    // selection square.
    _selectionTool = PrintScreenHandler::captureImageInArea(_picture->boundsIn(nullptr), 1);
    _selectionTool->updateBounds(_picture->boundsIn(nullptr));
    _selectionTool->resetSelection();
    // If another dialog covers this one, the tool would lie on top of it; reactivate shows it
    // later.
    if (current() != this)
        _selectionTool->hide();
    updateCameraButton();
}

void ImageCapturer::updateCameraButton() {
    const bool isEnabled = !_camera && !runtime::media().cameraNames().isEmpty();
    _btnCamera->setIsEnabled(isEnabled);
    _btnCamera->icons().normal->setAlpha(isEnabled ? 1 : 0.3);
}

void ImageCapturer::setIsWaiting(bool isWaiting) {
    // Acts only on a change, so repeated calls do not raise or hide the indicator twice.
    if (std::exchange(_isWaiting, isWaiting) != isWaiting)
        isWaiting ? BusyIndicator::show() : BusyIndicator::hide();
}

void ImageCapturer::fail(const QString& message) {
    close();
    Modal::alert(message);
}

QImage ImageCapturer::cutSelection() const {
    if (!_selectionTool)
        return {};
    const QRectF selection = _selectionTool->selectionArea();
    QImage result(ResultSide, ResultSide, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::white);
    QPainter painter(&result);
    // Maps the selection onto the result. A selection 400 wide at (100, 50) gives a scale of 0.5,
    // and the image is drawn from (-100, -50), so that the selected corner lands on (0, 0).
    // Drawing `_source` at the size of the picture on view keeps the detail of a large file.
    painter.scale(ResultSide / selection.width(), ResultSide / selection.width());
    painter.drawImage(QRectF(-selection.topLeft(), _picture->localBounds().size()), _source);
    return result;
}

void ImageCapturer::onConfirm() {
    // The cut is made here, while the tool and the source still exist, and travels bound to the
    // callback.
    confirmCallBack = _callback.with({cutSelection(), _imageName});
    Modal::onConfirm();
}

void ImageCapturer::deactivate() {
    Modal::deactivate();
    if (_selectionTool)
        _selectionTool->hide();
}

void ImageCapturer::reactivate() {
    Modal::reactivate();
    if (_selectionTool)
        _selectionTool->show();
}

void ImageCapturer::onStageResize() {
    // The base class goes first, as the picture's place on the stage is read afterwards.
    Modal::onStageResize();
    if (_selectionTool)
        _selectionTool->updateBounds(_picture->boundsIn(nullptr));
}

void ImageCapturer::destroy() {
    setIsWaiting(false);
    disposeAndClear(_camera);
    // The tool holds itself, so dropping the reference would not take it off the stage.
    if (_selectionTool)
        _selectionTool->close();
}

} // namespace lm
