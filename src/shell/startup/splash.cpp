/*
 * Shows the start-up picture and its progress bar, either inside the main window or in a window of
 * its own. `Splash` reads the description and creates the images, which begin loading at once, and
 * arranges everything when it reaches the stage. An image needs both its file and a frame size,
 * which may come in either order, so the arrival of each triggers its layout. The bar moves by
 * itself on each frame towards the reported progress.
 */
#include "shell/startup/splash.h"

#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/core/errors.h"
#include "platform/display/image.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/file_jobs.h"
#include "platform/runtime/window/window.h"

namespace lm {
namespace {

// Half of the space left over, in whole pixels: 400 in 1000 gives 300. Something larger than the
// frame gets a negative place and sticks out on both sides.
QPointF centred(QSizeF size, QSizeF frame) {
    return QPoint(toInt(frame.width() - size.width()) >> 1, toInt(frame.height() - size.height()) >> 1);
}

double scaleFor(const QString& objectFit, QSizeF size, QSizeF frame) {
    const double across = frame.width() / size.width();
    const double down = frame.height() / size.height();
    // An image that keeps its size is shrunk only when it is too tall: 600 high in a frame of 300
    // gives 0.5, in one of 900 it gives 1.
    if (objectFit.isEmpty())
        return std::min(1.0, down);
    if (objectFit == "fit")
        return std::min(across, down);
    // For 200 by 100 in 400 by 400, "fit" gives 2 and "cover" 4; other values fill the width, here
    // 2.
    return objectFit == "cover" ? std::max(across, down) : across;
}

void warnOfImage(const QString& reason) {
    Log::warning("SplashImage.load()", reason);
}

} // namespace

Progressbar::Progressbar(const ProgressbarData& data)
    : _data(data), _bar(make<display::Quad>(1, data.height, data.color)) {
    once(ADDED_TO_STAGE, this, &Progressbar::onAddedToStage);
}

double Progressbar::barWidth() const {
    return _bar->width();
}

void Progressbar::onAddedToStage() {
    // Measured once, on reaching the stage; `setProgress` multiplies by it, so a fraction reported
    // earlier comes to 0.
    _fullLength = stage()->stageWidth() - 2 * _data.padding;
    if (_data.backgroundColor)
        addChild(make<display::Quad>(_fullLength, _data.height, *_data.backgroundColor));
    addChild(_bar);
    place();
    stage()->on(display::Stage::RESIZE, this, &Progressbar::place);
    on(ENTER_FRAME, this, &Progressbar::step);
}

void Progressbar::place() {
    if (stage())
        setPosition(_data.padding, stage()->stageHeight() - _data.height - _data.padding);
}

void Progressbar::step() {
    const double width = std::lerp(_bar->width(), _targetWidth, 0.3);
    // Each frame covers 30 percent of the rest: from 1 towards 101 the bar goes to 31, then 52.
    // Less than a pixel away it lands on the target, and the latest request becomes the next one.
    // A smaller target is reached in one step.
    _bar->setWidth(width > _targetWidth - 1 ? std::exchange(_targetWidth, _requestedWidth) : width);
}

SplashImage::SplashImage(SplashImageData data) : _data(std::move(data)) {
    runtime::readInBackground(_data.path, {this, &SplashImage::show}, &warnOfImage);
}

void SplashImage::show(const QByteArray& file) {
    try {
        _image = addChild(make<display::Image>(display::Texture::fromBytes(file)));
    } catch (const Error& error) {
        warnOfImage(error.message());
    }
    // The frame may have been set while the file was loading. If it was not, it is still empty and
    // this does nothing.
    layout(_frame);
}

void SplashImage::layout(QSizeF frame) {
    _frame = frame;
    if (!_image || frame.isEmpty())
        return;
    // Scaled from the texture's own size, so repeated layouts don't build on each other. The
    // bounds read next include the new scale.
    _image->setScale(scaleFor(_data.objectFit, _image->texture()->size(), frame));
    const QSizeF size = _image->bounds().size();
    QPointF place = centred(size, frame);
    if (_data.objectFit.isEmpty()) {
        // Right wins over left, and left over the centre. For an image of 200 in a frame of 1000,
        // a right of 50 gives 750, a left of 30 alone gives 30, and neither gives 400.
        place.setX(valueOr(frame.width() - size.width() - _data.right, valueOr(_data.left, place.x())));
        place.setY(valueOr(frame.height() - size.height() - _data.bottom, valueOr(_data.top, place.y())));
    }
    setPosition(place.x() + _data.xOffset, place.y());
}

Splash::Splash(const QString& folder)
    : _data(SplashData::read(folder)), _progressbar(make<Progressbar>(_data.progressbarData)) {
    for (const SplashImageData& image : _data.splashImagesData)
        _images.push_back(make<SplashImage>(image));
    once(ADDED_TO_STAGE, this, &Splash::onAddedToStage);
}

void Splash::onAddedToStage() {
    if (_data.isInlineSplash || MobileUtil::isTablet())
        _background = addChild(make<display::Quad>(1, 1, _data.backgroundColor));
    else
        openWindow();

    Container& holder = _ownStage ? static_cast<Container&>(*_ownStage) : *this;
    // Order is depth: the images lie above the background, and the bar goes on last, above them.
    for (const auto& image : _images)
        holder.addChild(image);
    holder.addChild(_progressbar);
    layout();
    stage()->on(display::Stage::RESIZE, this, &Splash::layout);

    // The window is brought up only now, with its content in place.
    if (_ownStage)
        _ownStage->window().activate();
    else
        stage()->window().setVisible(true);
}

void Splash::openWindow() {
    const auto window = make<runtime::Window>(runtime::Window::Kind::Borderless);
    const QRect screen = stage()->window().screenBounds();
    // Centred on the main window's screen: 600 by 400 on one of 1920 by 1080 is offset by (660,
    // 340) from its corner.
    window->setBounds({screen.topLeft() + centred(_data.size, screen.size()).toPoint(), _data.size});
    _ownStage = make<display::NativeStage>(window);
}

void Splash::layout() {
    if (!stage())
        return;
    // A window of its own keeps the described size, whatever the main stage does.
    const QSizeF frame = _ownStage ? QSizeF(_data.size) : stage()->stageSize();
    for (const auto& image : _images)
        image->layout(frame);
    if (_background)
        _background->setSize(frame.width(), frame.height());
}

void Splash::onDispose() {
    if (_ownStage) {
        // Taken before the stage goes, because the window is reached through it; the window is
        // then disposed separately.
        const auto window = ref(&_ownStage->window());
        disposeAndClear(_ownStage);
        window->dispose();
    }
    _images.clear();
    Sprite::onDispose();
}

} // namespace lm
