/*
 * Turns an address or a texture into a picture on the display list. A new address first ends the
 * load before it and clears the texture, then goes through load, which hands the bytes of a file
 * or an HTTP answer to decode. A decoded picture passes through onImageLoaded to showImage and
 * showTexture; a texture set directly joins at that last step. The running load hangs on _load, so
 * disposing that object is what ends it. A changed texture invalidates the control, and draw then
 * creates or updates the child image.
 */
#include "platform/kit/base/image_loader.h"

#include "platform/codec/images.h"
#include "platform/core/errors.h"
#include "platform/core/property_table.h"
#include "platform/runtime/files.h"
#include "platform/runtime/http_loader.h"

#include <QUrl>

namespace lm::kit {

using runtime::HttpLoader;

ImageLoader::ImageLoader(Ref<display::Texture> texture) : _pictureLimit(codec::MaxPictureBytes) {
    setIsQuickHitAreaEnabled(true);
    showTexture(std::move(texture));
}

void ImageLoader::setSource(Ref<display::Texture> texture) {
    cancelLoad();
    _address.clear();
    showTexture(std::move(texture));
}

void ImageLoader::setSource(const QString& address) {
    // The address is kept after a failed load too, so a retry needs an empty address or a texture
    // in between. An empty address always goes on, because it must also clear a picture that was
    // set as a texture.
    if (address == _address && !address.isEmpty())
        return;
    cancelLoad();
    _address = address;
    showTexture(nullptr);
    if (!address.isEmpty())
        load(address);
}

void ImageLoader::setTextureScale(double scale) {
    if (update(_textureScale, scale, Invalid::Size))
        measureTexture();
}

void ImageLoader::setDelayTextureCreation(bool delay) {
    _delayTextureCreation = delay;
    // The flag is already down here, or showImage would hold the picture back again.
    if (!delay && !_heldImage.isNull())
        showImage(std::exchange(_heldImage, {}));
}

void ImageLoader::load(const QString& address) {
    const QUrl url(address);
    if (!url.scheme().startsWith("http")) {
        _load = make<Object>();
        // The file is read from a timer, so a listener added right after setSource still hears
        // COMPLETE or FAILED.
        _load->after(0ms, [self = Weak<ImageLoader>(this), path = url.isLocalFile() ? url.toLocalFile() : address] {
            const auto loader = self.lock();
            if (!loader)
                return;
            QByteArray bytes;
            try {
                bytes = runtime::readFile(path);
            } catch (const Error& error) {
                loader->dispatch(FAILED, error.message());
                return;
            }
            loader->decode(bytes);
        });
        return;
    }
    const auto request = make<HttpLoader>();
    _load = request;
    request->on(HttpLoader::PROGRESS, this, [this](const runtime::HttpProgress& progress) {
        dispatch(LOAD_PROGRESS, {progress.bytesLoaded, progress.bytesTotal});
    });
    // The handler refers to the request without a Ref, since a request that owned itself through
    // its own handler would never be freed.
    request->on(HttpLoader::COMPLETE, this, [this, &finished = *request] { decode(finished.takeData()); });
    request->on(HttpLoader::IO_ERROR, this, [this](const QString& message) { dispatch(FAILED, message); });
    // A picture's file holds no more than its pixels and what goes with them (a colour profile, notes): an answer
    // beyond that is no picture that could be shown, and is not waited for.
    request->load({.url = address, .largestAnswer = _pictureLimit + LargestPictureExtras});
}

// Unlike setSource, this leaves the present texture on show until another replaces it.
Object& ImageLoader::beginLoad() {
    cancelLoad();
    _address.clear();
    _load = make<Object>();
    return *_load;
}

void ImageLoader::cancelLoad() {
    disposeAndClear(_load);
    // A picture left here would appear when the delay ends, although its source has been replaced.
    _heldImage = {};
}

void ImageLoader::decode(const QByteArray& bytes) {
    const QImage image = codec::tryDecodePicture(bytes, _pictureLimit);
    if (image.isNull())
        dispatch(FAILED, "ImageLoader: the data is not a picture.");
    else
        onImageLoaded(image);
}

void ImageLoader::showImage(const QImage& image) {
    if (_delayTextureCreation) {
        _heldImage = image;
        return;
    }
    showTexture(image.isNull() ? nullptr : display::Texture::fromImage(image));
    if (_texture)
        dispatch(COMPLETE);
}

void ImageLoader::showTexture(Ref<display::Texture> texture) {
    if (update(_texture, texture, Invalid::Data))
        measureTexture();
}

/// The size is known at once, so that an icon can be placed before it is on the stage.
void ImageLoader::measureTexture() {
    setMeasuredSize(_texture ? _texture->size() * _textureScale : QSizeF(0, 0));
}

void ImageLoader::draw() {
    measureTexture();
    if (!_texture)
        return disposeAndClear(_image);
    if (!_image) {
        _image = make<display::Image>(_texture);
        // At the bottom, so that other children stay above the picture.
        addChildAt(_image, 0);
    }
    _image->setTexture(_texture);
    _image->readjustSize();
    _image->setColor(_color);
    _image->setSmoothing(_smoothing);
    _image->setSnapToPixels(_snapToPixels);

    // The picture keeps its proportions. A minimum size only adds room; an explicit one enlarges the picture.
    const bool isSized = isSet(explicitWidth()) || isSet(explicitHeight());
    // For a texture of 100 by 50 at scale 1, a minimum size of 200 by 200 leaves the picture at
    // 100 by 50, placed at (50, 75). An explicit 200 by 200 enlarges it to 200 by 100, placed at
    // (0, 50).
    const QSizeF room = isSized ? actualSize() : actualSize().boundedTo(_texture->size() * _textureScale);
    const QSizeF size = _texture->size().scaled(room, Qt::KeepAspectRatio);
    const QSizeF spare = actualSize() - size;
    place(_image.get(), {QPointF(spare.width(), spare.height()) / 2, size});
}

const PropertyTable& ImageLoader::properties() const {
    static const PropertyTable table{Control::properties(),
                                     {property("color", &ImageLoader::color, &ImageLoader::setColor)}};
    return table;
}

void ImageLoader::onDispose() {
    cancelLoad();
    _texture = nullptr;
    _image = nullptr;
    Control::onDispose();
}

} // namespace lm::kit
